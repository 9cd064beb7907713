// RGB to 4:4:4:4 (Cr, Cb, Y, A and A, Y, Cb, Cr) on MMX registers: two
// pixels per step, then a step of a single pixel when the width is odd.
#pragma once

#include <mmintrin.h>

#include <cstdint>
#include <cstring>

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../pixel_kernels.h"
#include "../table_access.h"

namespace mmx {
namespace rgb444_detail {

// Byte order of an output pixel.
enum class Layout { Vuya, Ayuv };

PK_INLINE __m64 Entry(const CoefEntry& e) { return *reinterpret_cast<const __m64*>(&e); }

PK_INLINE __m64 Load8Bytes(const uint8_t* p) {
    __m64 v;
    std::memcpy(&v, p, 8);
    return v;
}
PK_INLINE __m64 Load4Bytes(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si64(v);
}
PK_INLINE void Store8Bytes(uint8_t* p, __m64 v) { std::memcpy(p, &v, 8); }
PK_INLINE void Store4Bytes(uint8_t* p, __m64 v) {
    const int32_t x = _mm_cvtsi64_si32(v);
    std::memcpy(p, &x, 4);
}

// 16-bit channels to 8-bit working values: min(255, c >> 7) is the shift
// followed by the unsigned saturation of the pack.
PK_INLINE __m64 Reduce16(__m64 a, __m64 b) { return _mm_packs_pu16(_mm_srli_pi16(a, 7), _mm_srli_pi16(b, 7)); }

// Pixels of a step as 8-bit working values, two per register (the single
// step leaves the upper pixel meaningless).
template <int Depth> PK_INLINE __m64 LoadPair(const uint8_t* s) {
    if (Depth == 8) return Load8Bytes(s);
    return Reduce16(Load8Bytes(s), Load8Bytes(s + 8));
}
template <int Depth> PK_INLINE __m64 LoadSingle(const uint8_t* s) {
    if (Depth == 8) return Load4Bytes(s);
    const __m64 v = Load8Bytes(s);
    return Reduce16(v, v);
}

// One forward row for two pixels: pmaddwd leaves two partial sums per pixel
// (lo: pixel 0, hi: pixel 1); gather the first and the second sums and add them.
PK_INLINE __m64 RowSums(__m64 lo, __m64 hi, const CoefEntry& row) {
    const __m64 a = _mm_madd_pi16(lo, Entry(row));
    const __m64 b = _mm_madd_pi16(hi, Entry(row));
    return _mm_add_pi32(_mm_unpacklo_pi32(a, b), _mm_unpackhi_pi32(a, b));
}

// ((S >> 9) + bias) >> 6, arithmetic shifts.
PK_INLINE __m64 Scale(__m64 sums, __m64 bias) {
    return _mm_srai_pi32(_mm_add_pi32(_mm_srai_pi32(sums, 9), bias), 6);
}

// The output bytes b0, b1, b2, b3 of two pixels, from the words that the
// packs (saturating to signed 16 bits) made: w02 holds b0 of pixels 0-1, then
// b2 of pixels 0-1; w13 the same of b1 and b3. Interleave, clamp to 0..255.
PK_INLINE __m64 Interleave(__m64 w02, __m64 w13) {
    const __m64 w01 = _mm_unpacklo_pi16(w02, w13);  // b0, b1 of each pixel
    const __m64 w23 = _mm_unpackhi_pi16(w02, w13);  // b2, b3 of each pixel
    return _mm_packs_pu16(_mm_unpacklo_pi32(w01, w23), _mm_unpackhi_pi32(w01, w23));
}

// Two pixels of 8-bit working values to their output pixels. Cb is packed
// with A, and Y with Cr, as soon as each pair is ready (fewer live registers).
template <Order O, Layout L, class Tail>
PK_INLINE __m64 Convert(__m64 px, const CoefEntry* fwd, __m64 yBias, __m64 chromaBias, const Tail& t) {
    const __m64 a = kAlphaFirst<O> ? _mm_and_si64(px, Entry(t.kAlphaMask)) : _mm_srli_pi32(px, 24);
    const __m64 zero = _mm_setzero_si64();
    const __m64 lo = _mm_unpacklo_pi8(px, zero);
    const __m64 hi = _mm_unpackhi_pi8(px, zero);
    const __m64 cb = Scale(RowSums(lo, hi, fwd[1]), chromaBias);
    const __m64 cbA = L == Layout::Vuya ? _mm_packs_pi32(cb, a) : _mm_packs_pi32(a, cb);
    const __m64 y = Scale(RowSums(lo, hi, fwd[0]), yBias);
    const __m64 cr = Scale(RowSums(lo, hi, fwd[2]), chromaBias);
    const __m64 yCr = L == Layout::Vuya ? _mm_packs_pi32(cr, y) : _mm_packs_pi32(y, cr);
    return L == Layout::Vuya ? Interleave(yCr, cbA) : Interleave(cbA, yCr);
}

template <Order O, int Depth, Layout L, class Tail>
PK_INLINE int RgbTo444(const CoefHalf& bound, const Tail& tail, PK_PARAMS_FN) {
    if (!Size444Ok(width, lines)) return -1;

    const Bound<Tail> b = Opaque(bound, tail);
    const CoefHalf& h = b.h;
    const Tail& t = b.t;
    const CoefEntry* fwd = FwdRows<O>(h);
    constexpr int kSrcPixel = Depth / 2;  // bytes
    const unsigned pairs = width / 2;
    const bool single = (width & 1) != 0;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);
    do {
        for (unsigned n = pairs; n != 0; --n) {
            Store8Bytes(d, Convert<O, L>(LoadPair<Depth>(s), fwd, Entry(h.kYBias2), Entry(h.kChromaBias444), t));
            s += 2 * kSrcPixel;
            d += 8;
        }
        if (single) {
            Store4Bytes(d, Convert<O, L>(LoadSingle<Depth>(s), fwd, Entry(h.kYBias1), Entry(h.kChromaBias444), t));
            s += kSrcPixel;
            d += 4;
        }
        s += srcSkip;
        d += dstSkip;
    } while (--lines != 0);
    _mm_empty();
    return 0;
}

}  // namespace rgb444_detail

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToVuya(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    return rgb444_detail::RgbTo444<O, Depth, rgb444_detail::Layout::Vuya>(h, t, PK_ARGS_FN);
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToAyuv(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    return rgb444_detail::RgbTo444<O, Depth, rgb444_detail::Layout::Ayuv>(h, t, PK_ARGS_FN);
}

}  // namespace mmx
