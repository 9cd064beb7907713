// 4:4:4:4 back to RGB. Four pixels per step, then two where width mod 4 is 2
// or 3, then one where width is odd.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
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

template <bool Vuya, Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuv444ToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_FN) {
    if (!Size444Ok(width, lines)) return -1;
    const Bound<Tail> b = Opaque(bound, tail);
    const CoefHalf& h = b.h;
    const Tail& t = b.t;
    using Out = RgbOut<O, Depth, R>;
    const unsigned quads = width / 4;
    const bool two = (width & 2) != 0;
    const bool one = (width & 1) != 0;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);

    const __m128i zero = _mm_setzero_si128();
    const Out out(t);

    do {
        for (unsigned i = quads; i != 0; --i) {
            const __m128i raw = Load128(s);
            const __m128i v01 = Yuv444Values<Vuya, O, R>(h, _mm_unpacklo_epi8(raw, zero));
            const __m128i v23 = Yuv444Values<Vuya, O, R>(h, _mm_unpackhi_epi8(raw, zero));
            out.Four(d, v01, v23, out.Place(SourceAlpha<Vuya, Depth>(t, raw)));
            s += 16;
            d += 4 * Out::kPixelBytes;
        }
        if (two) {
            const __m128i raw = Load64(s);
            const __m128i v01 = Yuv444Values<Vuya, O, R>(h, _mm_unpacklo_epi8(raw, zero));
            out.Two(d, v01, out.Place(SourceAlpha<Vuya, Depth>(t, raw)));
            s += 8;
            d += 2 * Out::kPixelBytes;
        }
        if (one) {
            const __m128i raw = Load32(s);
            const __m128i v01 = Yuv444Values<Vuya, O, R>(h, _mm_unpacklo_epi8(raw, zero));
            out.One(d, v01, out.Place(SourceAlpha<Vuya, Depth>(t, raw)));
            s += 4;
            d += Out::kPixelBytes;
        }
        s += srcSkip;
        d += dstSkip;
    } while (--lines != 0);
    return 0;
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
