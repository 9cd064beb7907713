// The pixel kernel family: 8 operations x 4 channel orders x 2 depths x 2 level
// ranges x 2 instruction sets, each routine built once per colour matrix.
// The matrix is bound at build time: bt601::X reads the BT.601 coefficients,
// bt709::X the BT.709 ones. Platform-free: any x86 compiler builds it.
#pragma once

// Results: 0 when every line was converted, -1 for an unusable width or line
// count (then nothing is read or written). Skips are signed byte counts added
// to each plane's pointer after its line; a negative skip walks bottom-up.
typedef int (*PixelKernelFn)(const void* src, void* dst, unsigned width, unsigned lines,
                             int srcSkip, int dstSkip);
typedef int (*PixelKernelKeyFn)(const void* src, void* dst, void* keyDst, unsigned width,
                                unsigned lines, int srcSkip, int dstSkip, int keySkip);
typedef int (*PixelKernelAlphaFn)(const void* src, int alpha, void* dst, unsigned width,
                                  unsigned lines, int srcSkip, int dstSkip);
typedef int (*PixelKernelKeyInFn)(const void* src, const void* keySrc, void* dst, unsigned width,
                                  unsigned lines, int srcSkip, int keySkip, int dstSkip);

// Parameter and argument lists of each operation's signature.
#define PK_PARAMS_FN const void* src, void* dst, unsigned width, unsigned lines, int srcSkip, int dstSkip
#define PK_ARGS_FN src, dst, width, lines, srcSkip, dstSkip
#define PK_PARAMS_KEY const void* src, void* dst, void* keyDst, unsigned width, unsigned lines, \
                      int srcSkip, int dstSkip, int keySkip
#define PK_ARGS_KEY src, dst, keyDst, width, lines, srcSkip, dstSkip, keySkip
#define PK_PARAMS_ALPHA const void* src, int alpha, void* dst, unsigned width, unsigned lines, \
                        int srcSkip, int dstSkip
#define PK_ARGS_ALPHA src, alpha, dst, width, lines, srcSkip, dstSkip
#define PK_PARAMS_KEYIN const void* src, const void* keySrc, void* dst, unsigned width, \
                        unsigned lines, int srcSkip, int keySkip, int dstSkip
#define PK_ARGS_KEYIN src, keySrc, dst, width, lines, srcSkip, keySkip, dstSkip

#define PK_SIG_RgbToYuy2 FN
#define PK_SIG_RgbToYuy2Key KEY
#define PK_SIG_RgbToVuya FN
#define PK_SIG_RgbToAyuv FN
#define PK_SIG_Yuy2ToRgb ALPHA
#define PK_SIG_Yuy2KeyToRgb KEYIN
#define PK_SIG_VuyaToRgb FN
#define PK_SIG_AyuvToRgb FN

#define PK_CAT_(a, b) a##b
#define PK_CAT(a, b) PK_CAT_(a, b)
#define PK_PARAMS(op) PK_CAT(PK_PARAMS_, PK_CAT(PK_SIG_, op))
#define PK_ARGS(op) PK_CAT(PK_ARGS_, PK_CAT(PK_SIG_, op))

// X(op, order, depth, range, isa) for the members of one group, in operation order.
#define PK_GROUP(X, order, depth, range, isa) \
    X(RgbToYuy2, order, depth, range, isa)    \
    X(RgbToYuy2Key, order, depth, range, isa) \
    X(RgbToVuya, order, depth, range, isa)    \
    X(RgbToAyuv, order, depth, range, isa)    \
    X(Yuy2ToRgb, order, depth, range, isa)    \
    X(Yuy2KeyToRgb, order, depth, range, isa) \
    X(VuyaToRgb, order, depth, range, isa)    \
    X(AyuvToRgb, order, depth, range, isa)

// The 64 members of one kernel source (one instruction set and depth), in group order.
#define PK_SOURCE(X, depth, isa)                \
    PK_GROUP(X, Bgra, depth, Studio, isa)       \
    PK_GROUP(X, Bgra, depth, Full, isa)         \
    PK_GROUP(X, Rgba, depth, Studio, isa)       \
    PK_GROUP(X, Rgba, depth, Full, isa)         \
    PK_GROUP(X, Argb, depth, Studio, isa)       \
    PK_GROUP(X, Argb, depth, Full, isa)         \
    PK_GROUP(X, Abgr, depth, Studio, isa)       \
    PK_GROUP(X, Abgr, depth, Full, isa)

// All 256 named members.
#define PK_ALL_MEMBERS(X)   \
    PK_SOURCE(X, 8, Mmx)    \
    PK_SOURCE(X, 8, Sse2)   \
    PK_SOURCE(X, 16, Mmx)   \
    PK_SOURCE(X, 16, Sse2)

#define PK_NAME(op, order, depth, range, isa) op##_##order##depth##_##range##_##isa

#define PK_DECLARE(op, order, depth, range, isa) int PK_NAME(op, order, depth, range, isa)(PK_PARAMS(op));

namespace bt601 {
PK_ALL_MEMBERS(PK_DECLARE)
}
namespace bt709 {
PK_ALL_MEMBERS(PK_DECLARE)
}
