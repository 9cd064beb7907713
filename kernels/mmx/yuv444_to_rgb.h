// 4:4:4:4 back to RGB. Two pixels per step, then one where width is odd.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../line_walk.h"
#include "../pixel_kernels.h"
#include "../table_access.h"
#include "inverse_common.h"

namespace mmx {
namespace inv {

// Channel values of one 4:4:4:4 pixel given as four words. Vuya pixels hold
// Cr, Cb, Y, A, the others A, Y, Cb, Cr; the chroma dword is read with the
// weights of its own order, so no word has to be swapped.
template <bool Vuya, Order O, Range R>
PK_INLINE __m64 Yuv444Values(const CoefHalf& h, __m64 words) {
    const CoefInverse& inv = InverseBlock<O>(h);
    if constexpr (Vuya) {
        const ChromaTerms c = Chroma(_mm_shuffle_pi16(words, _MM_SHUFFLE(1, 0, 1, 0)), inv.CrCb01, inv.CrCb23, inv);
        return Values(c, Luma<R>(_mm_shuffle_pi16(words, _MM_SHUFFLE(2, 2, 2, 2)), h));
    } else {
        const ChromaTerms c = Chroma(_mm_shuffle_pi16(words, _MM_SHUFFLE(3, 2, 3, 2)), inv.CbCr01, inv.CbCr23, inv);
        return Values(c, Luma<R>(_mm_shuffle_pi16(words, _MM_SHUFFLE(1, 1, 1, 1)), h));
    }
}

// Alpha of the pixels in raw, one dword each: A, or A x 128 at Depth 16.
template <bool Vuya, int Depth, class Tail>
PK_INLINE __m64 SourceAlpha(const Tail& t, __m64 raw) {
    const __m64 a = Vuya ? _mm_srli_pi32(raw, 24) : _mm_and_si64(raw, Entry(t.kAlphaMask));
    return Depth == 16 ? _mm_slli_pi32(a, 7) : a;
}

// Planes: 0 the 4:4:4:4 lines, 1 the RGB lines.
template <bool Vuya, Order O, int Depth, Range R, class Tail>
struct Yuv444Steps {
    using Out = RgbOut<O, Depth, R>;
    static constexpr int kTogether = 1;

    const CoefHalf& h;
    const Tail& t;
    Out out;

    template <class P>
    PK_INLINE __m64 Load(const P& p) const {
        return Load64(p.at[0]);
    }
    template <class P>
    PK_INLINE void One(__m64 raw, const P& p) const {
        const __m64 zero = _mm_setzero_si64();
        const __m64 v0 = Yuv444Values<Vuya, O, R>(h, _mm_unpacklo_pi8(raw, zero));
        const __m64 v1 = Yuv444Values<Vuya, O, R>(h, _mm_unpackhi_pi8(raw, zero));
        out.Two(p.at[1], v0, v1, out.Place(SourceAlpha<Vuya, Depth>(t, raw)));
    }
    template <int Pixels, class P>
    PK_INLINE void Short(const P& p) const {
        static_assert(Pixels == 1, "MMX lines end in at most one lone pixel");
        const __m64 raw = Load32(p.at[0]);
        const __m64 v0 = Yuv444Values<Vuya, O, R>(h, _mm_unpacklo_pi8(raw, _mm_setzero_si64()));
        out.One(p.at[1], v0, out.Place(SourceAlpha<Vuya, Depth>(t, raw)));
    }
};

template <bool Vuya, Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuv444ToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_FN) {
    using Out = RgbOut<O, Depth, R>;
    Planes<4, Out::kPixelBytes> planes{{InPlane(src), OutPlane(dst)}, {srcSkip, dstSkip}};
    return WalkLines<2, Sampling::k444>(planes, width, lines, [&] {
        const Bound<Tail> b = Opaque(bound, tail);
        return Yuv444Steps<Vuya, O, Depth, R, Tail>{b.h, b.t, Out(b.t)};
    });
}

}  // namespace inv

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int VuyaToRgb(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    return inv::Yuv444ToRgb<true, O, Depth, R>(h, t, PK_ARGS_FN);
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int AyuvToRgb(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    return inv::Yuv444ToRgb<false, O, Depth, R>(h, t, PK_ARGS_FN);
}

}  // namespace mmx
