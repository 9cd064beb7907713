// Loads, stores and table reads of the SSE2 kernels.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "../coefficient_tables.h"
#include "../kernel_common.h"

namespace sse2 {

typedef int32_t Unaligned32 __attribute__((aligned(1), may_alias));

PK_INLINE __m128i Load32(const uint8_t* p) { return _mm_cvtsi32_si128(*reinterpret_cast<const Unaligned32*>(p)); }
PK_INLINE __m128i Load64(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
PK_INLINE __m128i Load128(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
PK_INLINE void Store32(uint8_t* p, __m128i v) { *reinterpret_cast<Unaligned32*>(p) = _mm_cvtsi128_si32(v); }
PK_INLINE void Store64(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
PK_INLINE void Store64High(uint8_t* p, __m128i v) { _mm_storeh_pd(reinterpret_cast<double*>(p), _mm_castsi128_pd(v)); }
PK_INLINE void Store128(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// A table entry in its 128-bit form (16-byte aligned: becomes a memory operand).
PK_INLINE __m128i Entry(const CoefEntry& e) { return _mm_load_si128(reinterpret_cast<const __m128i*>(&e)); }

PK_INLINE __m128i Madd(__m128i v, const CoefEntry& row) { return _mm_madd_epi16(v, Entry(row)); }

// 16-bit channels to 8-bit working values: min(255, c >> 7) is the shift
// followed by the unsigned saturation of the pack.
PK_INLINE __m128i Reduce16(__m128i a, __m128i b) {
    return _mm_packus_epi16(_mm_srli_epi16(a, 7), _mm_srli_epi16(b, 7));
}

// The pixels of four 8-bit working values as words, crossed: `mine` holds
// the first two channels of pixels 0 and 2 with the last two of pixels 1
// and 3, `other` the rest. pmaddwd with a forward row sums the first two
// channels in even dwords and the last two in odd ones, so the two parts of
// a pixel's sum stand in the same dword of the two results once the dwords
// of each pair are swapped (see SumsOf); and mine + other are the channel
// sums of the pairs 0, 1 and 2, 3.
struct Crossed {
    __m128i mine, other;
};
PK_INLINE Crossed CrossedOf(__m128i px) {
    const __m128i zero = _mm_setzero_si128();
    const __m128 lo = _mm_castsi128_ps(_mm_unpacklo_epi8(px, zero));  // pixels 0, 1
    const __m128 hi = _mm_castsi128_ps(_mm_unpackhi_epi8(px, zero));  // pixels 2, 3
    return {_mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 0, 3, 0))),
            _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(1, 2, 1, 2)))};
}

// A forward row's sums of the four crossed pixels, pixels 0-3 in dwords 0-3.
PK_INLINE __m128i SumsOf(const Crossed& c, const CoefEntry& row) {
    return _mm_add_epi32(Madd(c.mine, row), _mm_shuffle_epi32(Madd(c.other, row), _MM_SHUFFLE(2, 3, 0, 1)));
}

// pmaddwd leaves two partial sums per value in neighbouring dwords; these
// are the finished sums of a's two values, then of b's.
PK_INLINE __m128i PairwiseSums(__m128i a, __m128i b) {
    const __m128 fa = _mm_castsi128_ps(a);
    const __m128 fb = _mm_castsi128_ps(b);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1))));
}

// (s >> 9) + bias of the forward sums in a and b, saturated to 16 bits.
PK_INLINE __m128i Biased(__m128i a, __m128i b, const CoefEntry& bias) {
    return _mm_packs_epi32(_mm_add_epi32(_mm_srai_epi32(a, 9), Entry(bias)),
                           _mm_add_epi32(_mm_srai_epi32(b, 9), Entry(bias)));
}

}  // namespace sse2
