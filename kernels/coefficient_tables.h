// The coefficient table file: fixed-point weights, biases and offsets of the
// conversions between RGB and Y, Cb, Cr for BT.601 and BT.709, each with a
// Studio half (RGB black 16, white 235) and a Full half (RGB 0..255).
// Every value is the nearest integer of its formula; nothing is tuned by hand.
//
// Each entry takes 128 bits. The 64-bit form (read by the MMX kernels) holds
// the value followed by 64 zero bits; the 128-bit form (SSE2) holds it twice,
// so one row of four words serves two pixels and a pair of dwords four.
// Each kernel source includes this file and carries its own copy: the four
// sets first, then a tail that depends on the source's instruction set and depth.
#pragma once

#include <cstdint>

struct CoefEntry {
    int16_t w[8];
};

// Inverse block of one channel order (positions p0..p3 in memory order).
struct CoefInverse {
    CoefEntry CbCr01;    // Cb and Cr weights of p0, then of p1
    CoefEntry CbCr23;    // the same of p2 and p3
    CoefEntry CrCb01;    // Cr and Cb weights of p0, then of p1
    CoefEntry CrCb23;    // the same of p2 and p3
    CoefEntry Offset01;  // dwords: offsets of p0 and p1
    CoefEntry Offset23;  // dwords: offsets of p2 and p3
};

// One half of a set: 42 entries.
struct CoefHalf {
    CoefEntry kYBias1;         // dwords: Y bias, 0
    CoefEntry kYBias2;         // dwords: Y bias twice
    CoefEntry kChromaBias444;  // dwords: 8224 twice (one pixel, Q6)
    CoefEntry kChromaBias422;  // dwords: 16448 twice (a pair's sum, Q7)
    CoefEntry kFwdBgra[3];     // rows Y, Cb, Cr: forward weights in memory order, alpha 0
    CoefEntry kFwdRgba[3];
    CoefEntry kFwdAbgr[3];
    CoefEntry kFwdArgb[3];
    CoefEntry kInvY1;          // dwords: luma weight, 0
    CoefEntry kInvY2;          // words: luma weight, 0, luma weight, 0
    CoefInverse kInvBgra;
    CoefInverse kInvRgba;
    CoefInverse kInvAbgr;
    CoefInverse kInvArgb;
};

struct CoefSet {
    CoefHalf Studio;
    CoefHalf Full;
};

// Tail of the 8-bit sources.
struct CoefTail8 {
    CoefEntry kAlphaMask;   // dwords 255
    CoefEntry kKeyScale;    // dwords 32897: key = ((A << 5) * 32897) >> 16
    CoefEntry kKeyToAlpha;  // words 4080: alpha = (key * 4080) >> 16
    CoefEntry kUnused510;   // words 510
};

// Tail of the 16-bit sources.
struct CoefTail16 {
    CoefEntry kAlphaMask;             // dwords 255
    CoefEntry kKeyScale;              // words 0x8081
    CoefEntry kKeyToAlpha;            // words 0x8001
    CoefEntry kOut16ScaleAlphaLast;   // words 0x8001 x3, 0: colour scale of Bgra, Rgba output
    CoefEntry kOut16ScaleAlphaFirst;  // words 0, 0x8001 x3: the same of Argb, Abgr
};

template <class Tail>
struct alignas(16) CoefFile {
    CoefSet bt601x64;
    CoefSet bt709x64;
    CoefSet bt601x128;
    CoefSet bt709x128;
    Tail tail;
};

static_assert(sizeof(CoefHalf) == 42 * 16, "a half is 42 entries of 128 bits");
static_assert(sizeof(CoefFile<CoefTail8>) == (4 * 84 + 4) * 16, "four sets and a 4-entry tail");
static_assert(sizeof(CoefFile<CoefTail16>) == (4 * 84 + 5) * 16, "four sets and a 5-entry tail");

// The copies of the four kernel sources.
extern const CoefFile<CoefTail8> kTableFileMmx8;
extern const CoefFile<CoefTail8> kTableFileSse2_8;
extern const CoefFile<CoefTail16> kTableFileMmx16;
extern const CoefFile<CoefTail16> kTableFileSse2_16;

// ---- values --------------------------------------------------------------

#define COEF_S(x) static_cast<int16_t>(static_cast<uint16_t>((x) & 0xFFFF))
#define COEF_X64(a, b, c, d) \
    { { COEF_S(a), COEF_S(b), COEF_S(c), COEF_S(d), 0, 0, 0, 0 } }
#define COEF_X128(a, b, c, d) \
    { { COEF_S(a), COEF_S(b), COEF_S(c), COEF_S(d), COEF_S(a), COEF_S(b), COEF_S(c), COEF_S(d) } }
// Two little-endian dwords as four words.
#define COEF_D2(F, x, y) F((x) & 0xFFFF, ((x) >> 16) & 0xFFFF, (y) & 0xFFFF, ((y) >> 16) & 0xFFFF)

// Forward rows: weights of R, G, B placed at the order's positions.
#define COEF_FWD_BGRA(F, r, g, b) F(b, g, r, 0)
#define COEF_FWD_RGBA(F, r, g, b) F(r, g, b, 0)
#define COEF_FWD_ABGR(F, r, g, b) F(0, b, g, r)
#define COEF_FWD_ARGB(F, r, g, b) F(0, r, g, b)
#define COEF_FWD(ORDER, F, yR, yG, yB, cbR, cbG, cbB, crR, crG, crB) \
    { ORDER(F, yR, yG, yB), ORDER(F, cbR, cbG, cbB), ORDER(F, crR, crG, crB) }

// Inverse blocks. Per channel (Cb weight, Cr weight): B (bCb, 0), G (gCb, gCr),
// R (0, rCr), A (0, 0); offsets oB, oG, oR, and 0 for A.
#define COEF_INV_BGRA(F, bCb, gCb, gCr, rCr, oB, oG, oR)                                 \
    { F(bCb, 0, gCb, gCr), F(0, rCr, 0, 0), F(0, bCb, gCr, gCb), F(rCr, 0, 0, 0),     \
      COEF_D2(F, oB, oG), COEF_D2(F, oR, 0) }
#define COEF_INV_RGBA(F, bCb, gCb, gCr, rCr, oB, oG, oR)                                 \
    { F(0, rCr, gCb, gCr), F(bCb, 0, 0, 0), F(rCr, 0, gCr, gCb), F(0, bCb, 0, 0),     \
      COEF_D2(F, oR, oG), COEF_D2(F, oB, 0) }
#define COEF_INV_ABGR(F, bCb, gCb, gCr, rCr, oB, oG, oR)                                 \
    { F(0, 0, bCb, 0), F(gCb, gCr, 0, rCr), F(0, 0, 0, bCb), F(gCr, gCb, rCr, 0),     \
      COEF_D2(F, 0, oB), COEF_D2(F, oG, oR) }
#define COEF_INV_ARGB(F, bCb, gCb, gCr, rCr, oB, oG, oR)                                 \
    { F(0, 0, 0, rCr), F(gCb, gCr, bCb, 0), F(0, 0, rCr, 0), F(gCr, gCb, 0, bCb),     \
      COEF_D2(F, 0, oR), COEF_D2(F, oG, oB) }

#define COEF_HALF(F, yBias, yR, yG, yB, cbR, cbG, cbB, crR, crG, crB, luma, bCb, gCb, gCr, rCr, oB, oG, oR) \
    {                                                                                     \
        COEF_D2(F, yBias, 0), COEF_D2(F, yBias, yBias), COEF_D2(F, 8224, 8224),          \
        COEF_D2(F, 16448, 16448),                                                         \
        COEF_FWD(COEF_FWD_BGRA, F, yR, yG, yB, cbR, cbG, cbB, crR, crG, crB),             \
        COEF_FWD(COEF_FWD_RGBA, F, yR, yG, yB, cbR, cbG, cbB, crR, crG, crB),             \
        COEF_FWD(COEF_FWD_ABGR, F, yR, yG, yB, cbR, cbG, cbB, crR, crG, crB),             \
        COEF_FWD(COEF_FWD_ARGB, F, yR, yG, yB, cbR, cbG, cbB, crR, crG, crB),             \
        COEF_D2(F, luma, 0), F(luma, 0, luma, 0),                                         \
        COEF_INV_BGRA(F, bCb, gCb, gCr, rCr, oB, oG, oR),                                 \
        COEF_INV_RGBA(F, bCb, gCb, gCr, rCr, oB, oG, oR),                                 \
        COEF_INV_ABGR(F, bCb, gCb, gCr, rCr, oB, oG, oR),                                 \
        COEF_INV_ARGB(F, bCb, gCb, gCr, rCr, oB, oG, oR)                                  \
    }

//                      Y bias  Y: R, G, B            Cb: R, G, B              Cr: R, G, B              luma   B<-Cb  G<-Cb  G<-Cr   R<-Cr  off B   off G off R
#define COEF_BT601(F) {                                                                                                                                                   \
    COEF_HALF(F,        32,     9798, 19235, 3736,    -5655, -11103, 16758,    16758, -14033, -2725,    16384, 28384, -5512, -11439, 22458, -14160, 8508, -11197),        \
    COEF_HALF(F,        1056,   8414, 16519, 3208,    -4857, -9535, 14392,     14392, -12052, -2341,    19077, 16525, -3209, -6660,  13075, -8843,  4354, -7117) }
#define COEF_BT709(F) {                                                                                                                                                   \
    COEF_HALF(F,        32,     6966, 23436, 2366,    -3840, -12918, 16758,    16758, -15221, -1537,    16384, 29724, -3001, -7499,  25226, -14830, 5282, -12581),        \
    COEF_HALF(F,        1056,   5983, 20127, 2032,    -3298, -11094, 14392,    14392, -13073, -1320,    19077, 17305, -1747, -4366,  14686, -9233,  2476, -7923) }

#define COEF_TAIL8(F) \
    { COEF_D2(F, 255, 255), COEF_D2(F, 32897, 32897), F(4080, 4080, 4080, 4080), F(510, 510, 510, 510) }
#define COEF_TAIL16(F)                                                                                  \
    { COEF_D2(F, 255, 255), F(0x8081, 0x8081, 0x8081, 0x8081), F(0x8001, 0x8001, 0x8001, 0x8001),       \
      F(0x8001, 0x8001, 0x8001, 0), F(0, 0x8001, 0x8001, 0x8001) }

// The whole file, with the tail of the including source.
#define COEF_TABLE_FILE(TAIL) \
    { COEF_BT601(COEF_X64), COEF_BT709(COEF_X64), COEF_BT601(COEF_X128), COEF_BT709(COEF_X128), TAIL }
