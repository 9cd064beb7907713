// 4:4:4:4 back to RGB. Four pixels per step, then two where width mod 4 is 2
// or 3, then one where width is odd.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../line_walk.h"
#include "../pixel_kernels.h"
#include "../table_access.h"
#include "inverse_common.h"

namespace sse2 {
namespace inv {

// Channel values of two 4:4:4:4 pixels given as eight words. Vuya pixels
// hold Cr, Cb, Y, A, the others A, Y, Cb, Cr; the chroma dword is read with
// the weights of its own order, so no word has to be swapped.
template <bool Vuya, Order O, Range R>
PK_INLINE __m128i Yuv444Values(const CoefHalf& h, __m128i words) {
    const CoefInverse& inv = InverseBlock<O>(h);
    if constexpr (Vuya) {
        const ChromaTerms c = Chroma(_mm_shuffle_epi32(words, _MM_SHUFFLE(2, 2, 0, 0)), inv.CrCb01, inv.CrCb23, inv);
        return Values(c, Luma<R>(_mm_shuffle_epi32(words, _MM_SHUFFLE(3, 3, 1, 1)), h));
    } else {
        const ChromaTerms c = Chroma(_mm_shuffle_epi32(words, _MM_SHUFFLE(3, 3, 1, 1)), inv.CbCr01, inv.CbCr23, inv);
        const __m128i y = _mm_srli_epi32(_mm_shuffle_epi32(words, _MM_SHUFFLE(2, 2, 0, 0)), 16);
        return Values(c, Luma<R>(y, h));
    }
}

// Alpha of the pixels in raw, one dword each: A, or A x 128 at Depth 16.
template <bool Vuya, int Depth, class Tail>
PK_INLINE __m128i SourceAlpha(const Tail& t, __m128i raw) {
    const __m128i a = Vuya ? _mm_srli_epi32(raw, 24) : _mm_and_si128(raw, Entry(t.kAlphaMask));
    return Depth == 16 ? _mm_slli_epi32(a, 7) : a;
}

// Planes: 0 the 4:4:4:4 lines, 1 the RGB lines.
template <bool Vuya, Order O, int Depth, Range R, class Tail>
struct Yuv444Steps {
    using Out = RgbOut<O, Depth, R>;
    static constexpr int kTogether = 2;

    const CoefHalf& h;
    const Tail& t;
    Out out;

    template <class P>
    PK_INLINE __m128i Load(const P& p) const {
        return Load128(p.at[0]);
    }
    template <class P>
    PK_INLINE void One(__m128i raw, const P& p) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i v01 = Yuv444Values<Vuya, O, R>(h, _mm_unpacklo_epi8(raw, zero));
        const __m128i v23 = Yuv444Values<Vuya, O, R>(h, _mm_unpackhi_epi8(raw, zero));
        out.Four(p.at[1], v01, v23, out.Place(SourceAlpha<Vuya, Depth>(t, raw)));
    }
    template <class P>
    PK_INLINE void Two(__m128i a, __m128i b, const P& p) const {
        One(a, p);
        One(b, p.template Ahead<4>());
    }
    template <int Pixels, class P>
    PK_INLINE void Short(const P& p) const {
        const __m128i raw = Pixels == 2 ? Load64(p.at[0]) : Load32(p.at[0]);
        const __m128i v01 = Yuv444Values<Vuya, O, R>(h, _mm_unpacklo_epi8(raw, _mm_setzero_si128()));
        const typename Out::Alpha a = out.Place(SourceAlpha<Vuya, Depth>(t, raw));
        if constexpr (Pixels == 2) out.Two(p.at[1], v01, a);
        else out.One(p.at[1], v01, a);
    }
};

template <bool Vuya, Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuv444ToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_FN) {
    using Out = RgbOut<O, Depth, R>;
    Planes<4, Out::kPixelBytes> planes{{InPlane(src), OutPlane(dst)}, {srcSkip, dstSkip}};
    return WalkLines<4, Sampling::k444>(planes, width, lines, [&] {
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

}  // namespace sse2
