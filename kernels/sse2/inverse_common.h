// The arithmetic from Y, Cb, Cr back to RGB on SSE2 registers, shared by the
// 4:2:2 and the 4:4:4:4 operations.
//
// Pixels travel two to a register as 16-bit channel values v in memory order
// (the value before the final shift). For every Y, Cb, Cr and every table set
// v lies within -14830..31097, and so does every partial sum, so the signed
// packs from 32 to 16 bits are exact and the result never depends on them.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../table_access.h"
#include "sse2_common.h"

namespace sse2 {
namespace inv {

// Chroma terms plus offsets of two pixels P and Q. `pairs` holds P's two
// chroma words twice in words 0..3 and Q's in words 4..7, in the order that
// the weight entries w01, w23 expect (Cb, Cr or Cr, Cb).
// c01: dwords P.p0, P.p1, Q.p0, Q.p1; c23: P.p2, P.p3, Q.p2, Q.p3.
struct ChromaTerms {
    __m128i c01, c23;
};
PK_INLINE ChromaTerms Chroma(__m128i pairs, const CoefEntry& w01, const CoefEntry& w23,
                             const CoefInverse& inv) {
    const __m128i t01 = _mm_srai_epi32(_mm_madd_epi16(pairs, Entry(w01)), 8);
    const __m128i t23 = _mm_srai_epi32(_mm_madd_epi16(pairs, Entry(w23)), 8);
    return {_mm_add_epi32(t01, Entry(inv.Offset01)), _mm_add_epi32(t23, Entry(inv.Offset23))};
}

// Luma terms of the words 0, 2, 4 and 6 (one per dword; the odd words have weight 0).
template <Range R>
PK_INLINE __m128i Luma(__m128i words, const CoefHalf& h) {
    return _mm_srai_epi32(_mm_madd_epi16(words, Entry(h.kInvY2)), R == Range::Studio ? 8 : 9);
}

// Channel values of P and Q, given their luma terms as dwords yP, yP, yQ, yQ:
// words P.p0..P.p3, Q.p0..Q.p3.
PK_INLINE __m128i Values(const ChromaTerms& c, __m128i y) {
    const __m128i v = _mm_packs_epi32(_mm_add_epi32(c.c01, y), _mm_add_epi32(c.c23, y));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));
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
        __m128i bytes;  // alpha bytes of four pixels, every other byte 0
    };
    static PK_INLINE Alpha Place(__m128i a) { return {kAlphaFirst<O> ? a : _mm_slli_epi32(a, 24)}; }
    static PK_INLINE Alpha PlaceSame(__m128i a) { return Place(a); }

    __m128i keep;  // every colour byte

    template <class Tail>
    PK_INLINE explicit RgbOut(const Tail& t)
        : keep(_mm_andnot_si128(Place(Entry(t.kAlphaMask)).bytes, _mm_set1_epi32(-1))) {}

    PK_INLINE __m128i Bytes(__m128i v01, __m128i v23, Alpha a) const {
        const __m128i b = _mm_packus_epi16(_mm_srai_epi16(v01, kShift), _mm_srai_epi16(v23, kShift));
        return _mm_or_si128(_mm_and_si128(b, keep), a.bytes);
    }
    PK_INLINE void Four(uint8_t* d, __m128i v01, __m128i v23, Alpha a) const { Store128(d, Bytes(v01, v23, a)); }
    PK_INLINE void Two(uint8_t* d, __m128i v01, Alpha a) const { Store64(d, Bytes(v01, v01, a)); }
    PK_INLINE void One(uint8_t* d, __m128i v01, Alpha a) const { Store32(d, Bytes(v01, v01, a)); }
};

template <Order O, Range R>
struct RgbOut<O, 16, R> {
    static constexpr int kPixelBytes = 8;

    struct Alpha {
        __m128i lo, hi;  // alpha words of pixels 0, 1 and of pixels 2, 3; every other word 0
    };

    __m128i zero;
    const CoefEntry& scale;  // 0x8001 on the colour words, 0 on alpha

    template <class Tail>
    PK_INLINE explicit RgbOut(const Tail& t)
        : zero(_mm_setzero_si128()),
          scale(kAlphaFirst<O> ? t.kOut16ScaleAlphaFirst : t.kOut16ScaleAlphaLast) {}

    PK_INLINE Alpha Place(__m128i a) const {
        if constexpr (kAlphaFirst<O>) {
            return {_mm_unpacklo_epi32(a, zero), _mm_unpackhi_epi32(a, zero)};
        } else {
            const __m128i high = _mm_slli_epi32(a, 16);
            return {_mm_unpacklo_epi32(zero, high), _mm_unpackhi_epi32(zero, high)};
        }
    }

    // The same alpha for every pixel: one register serves both halves.
    PK_INLINE Alpha PlaceSame(__m128i a) const {
        const __m128i lo = Place(a).lo;
        return {lo, lo};
    }

    // x = v << 2 (Studio) or << 3 (Full), clamped to 0..65535, then (x * 0x8001) >> 16.
    // The doublings saturate, so the clamp is exact and no 32-bit step is needed.
    PK_INLINE __m128i Words(__m128i v, __m128i alpha) const {
        __m128i x = _mm_max_epi16(v, zero);
        x = _mm_adds_epu16(x, x);
        x = _mm_adds_epu16(x, x);
        if constexpr (R == Range::Full) x = _mm_adds_epu16(x, x);
        return _mm_or_si128(_mm_mulhi_epu16(x, Entry(scale)), alpha);
    }
    PK_INLINE void Four(uint8_t* d, __m128i v01, __m128i v23, Alpha a) const {
        Store128(d, Words(v01, a.lo));
        Store128(d + 16, Words(v23, a.hi));
    }
    PK_INLINE void Two(uint8_t* d, __m128i v01, Alpha a) const { Store128(d, Words(v01, a.lo)); }
    PK_INLINE void One(uint8_t* d, __m128i v01, Alpha a) const { Store64(d, Words(v01, a.lo)); }
};

}  // namespace inv
}  // namespace sse2
