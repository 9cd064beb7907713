// RGB to YUY2, with and without a key plane, on MMX registers: one YUY2 pair
// per step.
#pragma once

#include <mmintrin.h>
#include <xmmintrin.h>

#include <cstdint>
#include <cstring>

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../pixel_kernels.h"
#include "../table_access.h"

namespace mmx {
namespace yuy2_detail {

PK_INLINE __m64 Entry(const CoefEntry& e) { return *reinterpret_cast<const __m64*>(&e); }

PK_INLINE __m64 Load8Bytes(const uint8_t* p) {
    __m64 v;
    std::memcpy(&v, p, 8);
    return v;
}
PK_INLINE void Store4Bytes(uint8_t* p, __m64 v) {
    const int32_t x = _mm_cvtsi64_si32(v);
    std::memcpy(p, &x, 4);
}

// 16-bit channels to 8-bit working values: min(255, c >> 7) is the shift
// followed by the unsigned saturation of the pack.
PK_INLINE __m64 Reduce16(__m64 a, __m64 b) { return _mm_packs_pu16(_mm_srli_pi16(a, 7), _mm_srli_pi16(b, 7)); }

// pmaddwd leaves two partial sums per pixel (or chroma component) in the two
// dwords; add them: the sums of a in dword 0, of b in dword 1.
PK_INLINE __m64 PartialSums(__m64 a, __m64 b) {
    return _mm_add_pi32(_mm_unpacklo_pi32(a, b), _mm_unpackhi_pi32(a, b));
}

// One pair of 8-bit working values (pixel 0 in dword 0) to its YUY2 bytes in
// the low dword.
PK_INLINE __m64 Yuy2Of(__m64 px, const CoefEntry* fwd, const CoefHalf& h) {
    const __m64 zero = _mm_setzero_si64();
    const __m64 p0 = _mm_unpacklo_pi8(px, zero);
    const __m64 p1 = _mm_unpackhi_pi8(px, zero);
    const __m64 pairSums = _mm_add_pi16(p0, p1);
    const __m64 y = PartialSums(_mm_madd_pi16(p0, Entry(fwd[0])), _mm_madd_pi16(p1, Entry(fwd[0])));
    const __m64 c = PartialSums(_mm_madd_pi16(pairSums, Entry(fwd[1])), _mm_madd_pi16(pairSums, Entry(fwd[2])));
    const __m64 yq = _mm_srai_pi32(_mm_add_pi32(_mm_srai_pi32(y, 9), Entry(h.kYBias2)), 6);
    const __m64 cq = _mm_srai_pi32(_mm_add_pi32(_mm_srai_pi32(c, 9), Entry(h.kChromaBias422)), 7);
    // Words Y0 Y1 Cb Cr saturated to 16 bits, put in YUY2 order, clamped to bytes.
    const __m64 w = _mm_shuffle_pi16(_mm_packs_pi32(yq, cq), _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_packs_pu16(w, w);
}

// Keys of the pair (low dword) from the loaded source: for Depth 8 the pixel
// bytes in `lo`; for Depth 16 pixel 0 in `lo` and pixel 1 in `hi`.
template <Order O, int Depth, class Tail>
PK_INLINE __m64 KeysOf(__m64 lo, __m64 hi, const Tail& t) {
    if (Depth == 8) {
        // ((A << 5) * 32897) >> 16: pmulhuw of the low word of each dword.
        const __m64 a = kAlphaFirst<O> ? _mm_and_si64(lo, Entry(t.kAlphaMask)) : _mm_srli_pi32(lo, 24);
        const __m64 k = _mm_mulhi_pu16(_mm_slli_pi32(a, 5), Entry(t.kKeyScale));
        return _mm_packs_pi32(k, k);
    }
    // A >> 3 of the 16-bit alpha word, 0..8191.
    if (kAlphaFirst<O>) return _mm_srli_pi16(_mm_unpacklo_pi16(lo, hi), 3);
    return _mm_srli_pi16(_mm_srli_si64(_mm_unpackhi_pi16(lo, hi), 32), 3);
}

template <Order O, int Depth, bool WithKey, class Tail>
PK_INLINE int Convert(const CoefHalf& bound, const Tail& tail, const void* src, void* dst, void* keyDst,
                      unsigned width, unsigned lines, int srcSkip, int dstSkip, int keySkip) {
    if (!Size422Ok(width, lines)) return -1;

    const Bound<Tail> b = Opaque(bound, tail);
    const CoefEntry* const fwd = FwdRows<O>(b.h);
    constexpr int kSrcPixel = Depth / 2;  // bytes
    const unsigned pairs = width / 2;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);
    uint8_t* k = static_cast<uint8_t*>(keyDst);
    do {
        for (unsigned n = pairs; n != 0; --n) {
            const __m64 lo = Load8Bytes(s);
            const __m64 hi = Depth == 16 ? Load8Bytes(s + 8) : lo;
            Store4Bytes(d, Yuy2Of(Depth == 8 ? lo : Reduce16(lo, hi), fwd, b.h));
            if (WithKey) {
                Store4Bytes(k, KeysOf<O, Depth>(lo, hi, b.t));
                k += 4;
            }
            s += 2 * kSrcPixel;
            d += 4;
        }
        s += srcSkip;
        d += dstSkip;
        if (WithKey) k += keySkip;
    } while (--lines != 0);
    _mm_empty();
    return 0;
}

}  // namespace yuy2_detail

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToYuy2(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    return yuy2_detail::Convert<O, Depth, false>(h, t, src, dst, nullptr, width, lines, srcSkip, dstSkip, 0);
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToYuy2Key(const CoefHalf& h, const Tail& t, PK_PARAMS_KEY) {
    return yuy2_detail::Convert<O, Depth, true>(h, t, src, dst, keyDst, width, lines, srcSkip, dstSkip, keySkip);
}

}  // namespace mmx
