// 4:4:4:4 back to RGB. Two pixels per step, then one where width is odd.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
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

template <bool Vuya, Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuv444ToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_FN) {
    if (!Size444Ok(width, lines)) return -1;
    const Bound<Tail> b = Opaque(bound, tail);
    const CoefHalf& h = b.h;
    const Tail& t = b.t;
    using Out = RgbOut<O, Depth, R>;
    const unsigned twos = width / 2;
    const bool one = (width & 1) != 0;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);

    const __m64 zero = _mm_setzero_si64();
    const Out out(t);

    do {
        for (unsigned i = twos; i != 0; --i) {
            const __m64 raw = Load64(s);
            const __m64 v0 = Yuv444Values<Vuya, O, R>(h, _mm_unpacklo_pi8(raw, zero));
            const __m64 v1 = Yuv444Values<Vuya, O, R>(h, _mm_unpackhi_pi8(raw, zero));
            out.Two(d, v0, v1, out.Place(SourceAlpha<Vuya, Depth>(t, raw)));
            s += 8;
            d += 2 * Out::kPixelBytes;
        }
        if (one) {
            const __m64 raw = Load32(s);
            const __m64 v0 = Yuv444Values<Vuya, O, R>(h, _mm_unpacklo_pi8(raw, zero));
            out.One(d, v0, out.Place(SourceAlpha<Vuya, Depth>(t, raw)));
            s += 4;
            d += Out::kPixelBytes;
        }
        s += srcSkip;
        d += dstSkip;
    } while (--lines != 0);
    _mm_empty();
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

}  // namespace mmx
