// YUY2 back to RGB, alpha constant or from a key plane. Four pixels (two
// pairs) per step, then a lone pair where width mod 4 is 2.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../pixel_kernels.h"
#include "../table_access.h"
#include "inverse_common.h"

namespace sse2 {
namespace inv {

// Channel values of the pixels of two YUY2 pairs a, b held in the low 8 bytes
// of raw (a alone when only 4 bytes were loaded): v01 = a0, a1; v23 = b0, b1.
template <Order O, Range R>
PK_INLINE void Yuy2Values(const CoefHalf& h, __m128i raw, __m128i zero, __m128i& v01, __m128i& v23) {
    const CoefInverse& inv = InverseBlock<O>(h);
    const __m128i w = _mm_unpacklo_epi8(raw, zero);  // Y0 Cb Y1 Cr of a, then of b
    const __m128i cbcr = _mm_shufflehi_epi16(_mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 1, 3, 1)),
                                             _MM_SHUFFLE(3, 1, 3, 1));
    const ChromaTerms c = Chroma(cbcr, inv.CbCr01, inv.CbCr23, inv);
    const __m128i y = Luma<R>(w, h);  // a0 a1 b0 b1
    const __m128i first = Values(c, _mm_shuffle_epi32(y, _MM_SHUFFLE(2, 2, 0, 0)));   // a0, b0
    const __m128i second = Values(c, _mm_shuffle_epi32(y, _MM_SHUFFLE(3, 3, 1, 1)));  // a1, b1
    v01 = _mm_unpacklo_epi64(first, second);
    v23 = _mm_unpackhi_epi64(first, second);
}

// Alpha of up to four pixels from their key words (low words of keys), one
// dword each: Depth 8 min(255, (k * 4080) >> 16), Depth 16 (k * 8) mod 65536.
template <int Depth, class Tail>
PK_INLINE __m128i KeyAlpha(const Tail& t, __m128i keys, __m128i zero) {
    if constexpr (Depth == 8) {
        const __m128i a = _mm_unpacklo_epi16(_mm_mulhi_epu16(keys, Entry(t.kKeyToAlpha)), zero);
        return _mm_min_epi16(a, Entry(t.kAlphaMask));
    } else {
        return _mm_unpacklo_epi16(_mm_slli_epi16(keys, 3), zero);
    }
}

}  // namespace inv

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuy2ToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_ALPHA) {
    if (!Size422Ok(width, lines)) return -1;
    const Bound<Tail> b = Opaque(bound, tail);
    const CoefHalf& h = b.h;
    const Tail& t = b.t;
    using Out = inv::RgbOut<O, Depth, R>;
    const unsigned quads = width / 4;
    const bool lonePair = (width & 2) != 0;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);

    const __m128i zero = _mm_setzero_si128();
    const Out out(t);
    __m128i a = _mm_and_si128(_mm_shuffle_epi32(_mm_cvtsi32_si128(alpha), 0), inv::Entry(t.kAlphaMask));
    if constexpr (Depth == 16) a = _mm_slli_epi32(a, 7);
    const typename Out::Alpha placed = out.PlaceSame(a);

    do {
        for (unsigned i = quads; i != 0; --i) {
            __m128i v01, v23;
            inv::Yuy2Values<O, R>(h, inv::Load64(s), zero, v01, v23);
            out.Four(d, v01, v23, placed);
            s += 8;
            d += 4 * Out::kPixelBytes;
        }
        if (lonePair) {
            __m128i v01, v23;
            inv::Yuy2Values<O, R>(h, inv::Load32(s), zero, v01, v23);
            out.Two(d, v01, placed);
            s += 4;
            d += 2 * Out::kPixelBytes;
        }
        s += srcSkip;
        d += dstSkip;
    } while (--lines != 0);
    return 0;
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuy2KeyToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_KEYIN) {
    if (!Size422Ok(width, lines)) return -1;
    const Bound<Tail> b = Opaque(bound, tail);
    const CoefHalf& h = b.h;
    const Tail& t = b.t;
    using Out = inv::RgbOut<O, Depth, R>;
    const unsigned quads = width / 4;
    const bool lonePair = (width & 2) != 0;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    const uint8_t* k = static_cast<const uint8_t*>(keySrc);
    uint8_t* d = static_cast<uint8_t*>(dst);

    const __m128i zero = _mm_setzero_si128();
    const Out out(t);

    do {
        for (unsigned i = quads; i != 0; --i) {
            __m128i v01, v23;
            inv::Yuy2Values<O, R>(h, inv::Load64(s), zero, v01, v23);
            out.Four(d, v01, v23, out.Place(inv::KeyAlpha<Depth>(t, inv::Load64(k), zero)));
            s += 8;
            k += 8;
            d += 4 * Out::kPixelBytes;
        }
        if (lonePair) {
            __m128i v01, v23;
            inv::Yuy2Values<O, R>(h, inv::Load32(s), zero, v01, v23);
            out.Two(d, v01, out.Place(inv::KeyAlpha<Depth>(t, inv::Load32(k), zero)));
            s += 4;
            k += 4;
            d += 2 * Out::kPixelBytes;
        }
        s += srcSkip;
        k += keySkip;
        d += dstSkip;
    } while (--lines != 0);
    return 0;
}

}  // namespace sse2
