// YUY2 back to RGB, alpha constant or from a key plane. One pair per step.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../pixel_kernels.h"
#include "../table_access.h"
#include "inverse_common.h"

namespace mmx {
namespace inv {

// Channel values of the two pixels of the YUY2 pair in the low 4 bytes of raw.
template <Order O, Range R>
PK_INLINE void Yuy2Values(const CoefHalf& h, __m64 raw, __m64 zero, __m64& v0, __m64& v1) {
    const CoefInverse& inv = InverseBlock<O>(h);
    const __m64 w = _mm_unpacklo_pi8(raw, zero);  // Y0 Cb Y1 Cr
    const ChromaTerms c = Chroma(_mm_shuffle_pi16(w, _MM_SHUFFLE(3, 1, 3, 1)), inv.CbCr01, inv.CbCr23, inv);
    const __m64 y = Luma<R>(w, h);  // y0 y1
    v0 = Values(c, _mm_unpacklo_pi32(y, y));
    v1 = Values(c, _mm_unpackhi_pi32(y, y));
}

// Alpha of two pixels from their key words (low words of keys), one dword
// each: Depth 8 min(255, (k * 4080) >> 16), Depth 16 (k * 8) mod 65536.
template <int Depth, class Tail>
PK_INLINE __m64 KeyAlpha(const Tail& t, __m64 keys, __m64 zero) {
    if constexpr (Depth == 8) {
        const __m64 a = _mm_unpacklo_pi16(_mm_mulhi_pu16(keys, Entry(t.kKeyToAlpha)), zero);
        return _mm_min_pi16(a, Entry(t.kAlphaMask));
    } else {
        return _mm_unpacklo_pi16(_mm_slli_pi16(keys, 3), zero);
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
    const unsigned pairs = width / 2;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);

    const __m64 zero = _mm_setzero_si64();
    const Out out(t);
    const __m64 a0 = inv::FromDword(static_cast<uint32_t>(alpha));
    __m64 a = _mm_and_si64(_mm_unpacklo_pi32(a0, a0), inv::Entry(t.kAlphaMask));
    if constexpr (Depth == 16) a = _mm_slli_pi32(a, 7);
    const typename Out::Alpha placed = out.PlaceSame(a);

    do {
        for (unsigned i = pairs; i != 0; --i) {
            __m64 v0, v1;
            inv::Yuy2Values<O, R>(h, inv::Load32(s), zero, v0, v1);
            out.Two(d, v0, v1, placed);
            s += 4;
            d += 2 * Out::kPixelBytes;
        }
        s += srcSkip;
        d += dstSkip;
    } while (--lines != 0);
    _mm_empty();
    return 0;
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuy2KeyToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_KEYIN) {
    if (!Size422Ok(width, lines)) return -1;
    const Bound<Tail> b = Opaque(bound, tail);
    const CoefHalf& h = b.h;
    const Tail& t = b.t;
    using Out = inv::RgbOut<O, Depth, R>;
    const unsigned pairs = width / 2;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    const uint8_t* k = static_cast<const uint8_t*>(keySrc);
    uint8_t* d = static_cast<uint8_t*>(dst);

    const __m64 zero = _mm_setzero_si64();
    const Out out(t);

    do {
        for (unsigned i = pairs; i != 0; --i) {
            __m64 v0, v1;
            inv::Yuy2Values<O, R>(h, inv::Load32(s), zero, v0, v1);
            out.Two(d, v0, v1, out.Place(inv::KeyAlpha<Depth>(t, inv::Load32(k), zero)));
            s += 4;
            k += 4;
            d += 2 * Out::kPixelBytes;
        }
        s += srcSkip;
        k += keySkip;
        d += dstSkip;
    } while (--lines != 0);
    _mm_empty();
    return 0;
}

}  // namespace mmx
