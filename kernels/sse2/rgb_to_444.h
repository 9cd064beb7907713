// RGB to 4:4:4:4 (Cr, Cb, Y, A and A, Y, Cb, Cr) on SSE2 registers: four
// pixels per step, then a step of two when width mod 4 is 2 or 3, then one of
// a single pixel when the width is odd.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../pixel_kernels.h"
#include "../table_access.h"

namespace sse2 {
namespace rgb444_detail {

// Byte order of an output pixel.
enum class Layout { Vuya, Ayuv };

PK_INLINE __m128i Entry(const CoefEntry& e) { return _mm_load_si128(reinterpret_cast<const __m128i*>(&e)); }

// The 64-bit form of the bound half. The 2-pixel step of 16-bit sources takes
// its biases from there; only its low half is used.
template <Range R, class Tail>
PK_INLINE const CoefHalf& Form64(const CoefFile<Tail>& file, const CoefHalf& h) {
    const bool bt601 = &h == &file.bt601x128.Studio || &h == &file.bt601x128.Full;
    const CoefSet& set = bt601 ? file.bt601x64 : file.bt709x64;
    return R == Range::Studio ? set.Studio : set.Full;
}

PK_INLINE __m128i Load4Bytes(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
PK_INLINE void Store4Bytes(uint8_t* p, __m128i v) {
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

// 16-bit channels to 8-bit working values: min(255, c >> 7) is the shift
// followed by the unsigned saturation of the pack.
PK_INLINE __m128i Reduce16(__m128i a, __m128i b) {
    return _mm_packus_epi16(_mm_srli_epi16(a, 7), _mm_srli_epi16(b, 7));
}

// Pixels of a step as 8-bit working values, four per register (a short
// step leaves the upper pixels meaningless).
template <int Depth> PK_INLINE __m128i LoadQuad(const uint8_t* s) {
    if (Depth == 8) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    return Reduce16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16)));
}
template <int Depth> PK_INLINE __m128i LoadPair(const uint8_t* s) {
    if (Depth == 8) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    return Reduce16(v, v);
}
template <int Depth> PK_INLINE __m128i LoadSingle(const uint8_t* s) {
    if (Depth == 8) return Load4Bytes(s);
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s));
    return Reduce16(v, v);
}

// One forward row for four pixels: pmaddwd leaves two partial sums per pixel
// (lo: pixels 0 and 1, hi: pixels 2 and 3); gather the first and the second
// sums of the four pixels and add them.
PK_INLINE __m128i RowSums(__m128i lo, __m128i hi, const CoefEntry& row) {
    const __m128 a = _mm_castsi128_ps(_mm_madd_epi16(lo, Entry(row)));
    const __m128 b = _mm_castsi128_ps(_mm_madd_epi16(hi, Entry(row)));
    const __m128i first = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i second = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    return _mm_add_epi32(first, second);
}

// ((S >> 9) + bias) >> 6, arithmetic shifts.
PK_INLINE __m128i Scale(__m128i sums, __m128i bias) {
    return _mm_srai_epi32(_mm_add_epi32(_mm_srai_epi32(sums, 9), bias), 6);
}

// The output bytes b0, b1, b2, b3 of four pixels, from the words that the
// packs (saturating to signed 16 bits) made: w02 holds b0 of pixels 0-3, then
// b2 of pixels 0-3; w13 the same of b1 and b3. Interleave, clamp to 0..255.
PK_INLINE __m128i Interleave(__m128i w02, __m128i w13) {
    const __m128i w01 = _mm_unpacklo_epi16(w02, w13);  // b0, b1 of each pixel
    const __m128i w23 = _mm_unpackhi_epi16(w02, w13);  // b2, b3 of each pixel
    return _mm_packus_epi16(_mm_unpacklo_epi32(w01, w23), _mm_unpackhi_epi32(w01, w23));
}

// Four pixels of 8-bit working values to their output pixels. Cb is packed
// with A, and Y with Cr, as soon as each pair is ready (fewer live registers).
template <Order O, Layout L, class Tail>
PK_INLINE __m128i Convert(__m128i px, const CoefEntry* fwd, __m128i yBias, __m128i chromaBias, const Tail& t) {
    const __m128i a = kAlphaFirst<O> ? _mm_and_si128(px, Entry(t.kAlphaMask)) : _mm_srli_epi32(px, 24);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(px, zero);
    const __m128i hi = _mm_unpackhi_epi8(px, zero);
    const __m128i cb = Scale(RowSums(lo, hi, fwd[1]), chromaBias);
    const __m128i cbA = L == Layout::Vuya ? _mm_packs_epi32(cb, a) : _mm_packs_epi32(a, cb);
    const __m128i y = Scale(RowSums(lo, hi, fwd[0]), yBias);
    const __m128i cr = Scale(RowSums(lo, hi, fwd[2]), chromaBias);
    const __m128i yCr = L == Layout::Vuya ? _mm_packs_epi32(cr, y) : _mm_packs_epi32(y, cr);
    return L == Layout::Vuya ? Interleave(yCr, cbA) : Interleave(cbA, yCr);
}

template <Order O, int Depth, Range R, Layout L, class Tail>
PK_INLINE int RgbTo444(const CoefHalf& bound, const Tail& tail, PK_PARAMS_FN) {
    if (!Size444Ok(width, lines)) return -1;

    const Bound<Tail> b = Opaque(bound, tail);
    const CoefHalf& h = b.h;
    const CoefHalf& pairBiases = b.Rebase(Depth == 16 ? Form64<R>(TableFileOf(tail), bound) : bound, tail);
    const Tail& t = b.t;
    const CoefEntry* fwd = FwdRows<O>(h);
    constexpr int kSrcPixel = Depth / 2;  // bytes
    const unsigned quads = width / 4;
    const bool pair = (width & 2) != 0;
    const bool single = (width & 1) != 0;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);
    do {
        for (unsigned n = quads; n != 0; --n) {
            const __m128i out = Convert<O, L>(LoadQuad<Depth>(s), fwd, Entry(h.kYBias2), Entry(h.kChromaBias444), t);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
            s += 4 * kSrcPixel;
            d += 16;
        }
        if (pair) {
            const __m128i yBias = Depth == 16 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&pairBiases.kYBias2))
                                              : Entry(h.kYBias2);
            const __m128i chromaBias =
                Depth == 16 ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&pairBiases.kChromaBias444))
                            : Entry(h.kChromaBias444);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d),
                             Convert<O, L>(LoadPair<Depth>(s), fwd, yBias, chromaBias, t));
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
    return 0;
}

}  // namespace rgb444_detail

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToVuya(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    return rgb444_detail::RgbTo444<O, Depth, R, rgb444_detail::Layout::Vuya>(h, t, PK_ARGS_FN);
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToAyuv(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    return rgb444_detail::RgbTo444<O, Depth, R, rgb444_detail::Layout::Ayuv>(h, t, PK_ARGS_FN);
}

}  // namespace sse2
