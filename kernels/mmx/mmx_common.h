// Loads, stores and table reads of the MMX kernels.
#pragma once

#include <mmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "../coefficient_tables.h"
#include "../kernel_common.h"

namespace mmx {

typedef int32_t Unaligned32 __attribute__((aligned(1), may_alias));
typedef __m64 Unaligned64 __attribute__((aligned(1), may_alias));

// A dword zero-extended to 64 bits. Built through a 64-bit integer because
// gcc 12 turns _mm_cvtsi32_si64 of a load into movss, a store and a reload.
PK_INLINE __m64 FromDword(uint32_t v) { return (__m64)static_cast<uint64_t>(v); }
PK_INLINE __m64 Load32(const uint8_t* p) { return FromDword(*reinterpret_cast<const Unaligned32*>(p)); }
PK_INLINE __m64 Load64(const uint8_t* p) { return *reinterpret_cast<const Unaligned64*>(p); }
PK_INLINE void Store32(uint8_t* p, __m64 v) { *reinterpret_cast<Unaligned32*>(p) = _mm_cvtsi64_si32(v); }
PK_INLINE void Store64(uint8_t* p, __m64 v) { *reinterpret_cast<Unaligned64*>(p) = v; }

// A table entry in its 64-bit form (becomes a memory operand).
PK_INLINE __m64 Entry(const CoefEntry& e) { return *reinterpret_cast<const __m64*>(&e); }

PK_INLINE __m64 Madd(__m64 v, const CoefEntry& row) { return _mm_madd_pi16(v, Entry(row)); }

// 16-bit channels to 8-bit working values: min(255, c >> 7) is the shift
// followed by the unsigned saturation of the pack.
PK_INLINE __m64 Reduce16(__m64 a, __m64 b) { return _mm_packs_pu16(_mm_srli_pi16(a, 7), _mm_srli_pi16(b, 7)); }

// The two pixels of 8-bit working values as words, crossed: `mine` holds
// the first two channels of pixel 0 with the last two of pixel 1, `other`
// the rest. pmaddwd with a forward row sums the first two channels in the
// low dword and the last two in the high one, so the two parts of a pixel's
// sum stand in the same dword of the two results once the dwords of one are
// swapped (see SumsOf); and mine + other are the channel sums of the pair.
struct Crossed {
    __m64 mine, other;
};
PK_INLINE Crossed CrossedOf(__m64 px) {
    const __m64 zero = _mm_setzero_si64();
    const __m64 crossed = _mm_shuffle_pi16(px, _MM_SHUFFLE(1, 2, 3, 0));
    return {_mm_unpacklo_pi8(crossed, zero), _mm_unpackhi_pi8(crossed, zero)};
}

// A forward row's sums of the two crossed pixels, pixel 0 in dword 0.
PK_INLINE __m64 SumsOf(const Crossed& c, const CoefEntry& row) {
    return _mm_add_pi32(Madd(c.mine, row), _mm_shuffle_pi16(Madd(c.other, row), _MM_SHUFFLE(1, 0, 3, 2)));
}

// pmaddwd leaves two partial sums per value in the two dwords; these are the
// finished sums of a in dword 0 and of b in dword 1.
PK_INLINE __m64 PairwiseSums(__m64 a, __m64 b) { return _mm_add_pi32(_mm_unpacklo_pi32(a, b), _mm_unpackhi_pi32(a, b)); }

// ((s >> 9) + bias) >> shift of forward sums, arithmetic shifts.
PK_INLINE __m64 Scaled(__m64 sums, __m64 bias, int shift) {
    return _mm_srai_pi32(_mm_add_pi32(_mm_srai_pi32(sums, 9), bias), shift);
}

}  // namespace mmx
