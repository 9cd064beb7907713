// The arithmetic from Y, Cb, Cr back to RGB on MMX registers (with the SSE
// integer instructions), shared by the 4:2:2 and the 4:4:4:4 operations.
//
// A pixel travels in one register as four 16-bit channel values v in memory
// order (the value before the final shift). For every Y, Cb, Cr and every
// table set v lies within -14830..31097, and so does every partial sum, so the
// signed pack from 32 to 16 bits is exact and the result never depends on it.
#pragma once

#include <mmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../table_access.h"
#include "mmx_common.h"

namespace mmx {
namespace inv {

// Chroma terms plus offsets of one pixel's chroma, given as its two chroma
// words twice in the order that the weight entries w01, w23 expect.
// c01: dwords p0, p1; c23: p2, p3.
struct ChromaTerms {
    __m64 c01, c23;
};
PK_INLINE ChromaTerms Chroma(__m64 pairs, const CoefEntry& w01, const CoefEntry& w23, const CoefInverse& inv) {
    const __m64 t01 = _mm_srai_pi32(_mm_madd_pi16(pairs, Entry(w01)), 8);
    const __m64 t23 = _mm_srai_pi32(_mm_madd_pi16(pairs, Entry(w23)), 8);
    return {_mm_add_pi32(t01, Entry(inv.Offset01)), _mm_add_pi32(t23, Entry(inv.Offset23))};
}

// Luma terms of the words 0 and 2 (one per dword; the odd words have weight 0).
template <Range R>
PK_INLINE __m64 Luma(__m64 words, const CoefHalf& h) {
    return _mm_srai_pi32(_mm_madd_pi16(words, Entry(h.kInvY2)), R == Range::Studio ? 8 : 9);
}

// Channel values of one pixel, given its luma term in both dwords: words p0..p3.
PK_INLINE __m64 Values(const ChromaTerms& c, __m64 y) {
    return _mm_packs_pi32(_mm_add_pi32(c.c01, y), _mm_add_pi32(c.c23, y));
}

// Output stage: channel values to stored pixels, with the alpha put in place.
// Alpha arrives as one dword per pixel holding the finished alpha value (byte
// at Depth 8, word at Depth 16) in its low bits; Place moves it to the alpha
// channel of the order (done once per call where alpha is constant, with
// PlaceSame when every pixel has the same alpha).
template <Order O, int Depth, Range R>
struct RgbOut;

template <Order O, Range R>
struct RgbOut<O, 8, R> {
    static constexpr int kPixelBytes = 4;
    static constexpr int kShift = R == Range::Studio ? 6 : 5;

    struct Alpha {
        __m64 bytes;  // alpha bytes of two pixels, every other byte 0
    };
    static PK_INLINE Alpha Place(__m64 a) { return {kAlphaFirst<O> ? a : _mm_slli_pi32(a, 24)}; }
    static PK_INLINE Alpha PlaceSame(__m64 a) { return Place(a); }

    __m64 keep;  // every colour byte

    template <class Tail>
    PK_INLINE explicit RgbOut(const Tail& t)
        : keep(_mm_andnot_si64(Place(Entry(t.kAlphaMask)).bytes, _mm_set1_pi32(-1))) {}

    PK_INLINE __m64 Bytes(__m64 v0, __m64 v1, Alpha a) const {
        const __m64 b = _mm_packs_pu16(_mm_srai_pi16(v0, kShift), _mm_srai_pi16(v1, kShift));
        return _mm_or_si64(_mm_and_si64(b, keep), a.bytes);
    }
    PK_INLINE void Two(uint8_t* d, __m64 v0, __m64 v1, Alpha a) const { Store64(d, Bytes(v0, v1, a)); }
    PK_INLINE void One(uint8_t* d, __m64 v0, Alpha a) const { Store32(d, Bytes(v0, v0, a)); }
};

template <Order O, Range R>
struct RgbOut<O, 16, R> {
    static constexpr int kPixelBytes = 8;

    struct Alpha {
        __m64 p0, p1;  // alpha words of pixel 0 and of pixel 1; every other word 0
    };

    __m64 zero;
    const CoefEntry& scale;  // 0x8001 on the colour words, 0 on alpha

    template <class Tail>
    PK_INLINE explicit RgbOut(const Tail& t)
        : zero(_mm_setzero_si64()), scale(kAlphaFirst<O> ? t.kOut16ScaleAlphaFirst : t.kOut16ScaleAlphaLast) {}

    PK_INLINE Alpha Place(__m64 a) const {
        if constexpr (kAlphaFirst<O>) {
            return {_mm_unpacklo_pi32(a, zero), _mm_unpackhi_pi32(a, zero)};
        } else {
            const __m64 high = _mm_slli_pi32(a, 16);
            return {_mm_unpacklo_pi32(zero, high), _mm_unpackhi_pi32(zero, high)};
        }
    }

    // The same alpha for both pixels: one register serves both.
    PK_INLINE Alpha PlaceSame(__m64 a) const {
        const __m64 p0 = Place(a).p0;
        return {p0, p0};
    }

    // x = v << 2 (Studio) or << 3 (Full), clamped to 0..65535, then (x * 0x8001) >> 16.
    // The doublings saturate, so the clamp is exact and no 32-bit step is needed.
    PK_INLINE __m64 Words(__m64 v, __m64 alpha) const {
        __m64 x = _mm_max_pi16(v, zero);
        x = _mm_adds_pu16(x, x);
        x = _mm_adds_pu16(x, x);
        if constexpr (R == Range::Full) x = _mm_adds_pu16(x, x);
        return _mm_or_si64(_mm_mulhi_pu16(x, Entry(scale)), alpha);
    }
    PK_INLINE void Two(uint8_t* d, __m64 v0, __m64 v1, Alpha a) const {
        Store64(d, Words(v0, a.p0));
        Store64(d + 8, Words(v1, a.p1));
    }
    PK_INLINE void One(uint8_t* d, __m64 v0, Alpha a) const { Store64(d, Words(v0, a.p0)); }
};

}  // namespace inv
}  // namespace mmx
