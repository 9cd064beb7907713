// RGB to 4:4:4:4 (Cr, Cb, Y, A and A, Y, Cb, Cr) on SSE2 registers: four
// pixels per step, then a step of two when width mod 4 is 2 or 3, then one of
// a single pixel when the width is odd.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../line_walk.h"
#include "../pixel_kernels.h"
#include "../table_access.h"
#include "sse2_common.h"

namespace sse2 {
namespace rgb444_detail {

// Byte order of an output pixel.
enum class Layout { Vuya, Ayuv };

// The 64-bit form of the bound half. The 2-pixel step of 16-bit sources takes
// its biases from there; only its low half is used.
template <Range R, class Tail>
PK_INLINE const CoefHalf& Form64(const CoefFile<Tail>& file, const CoefHalf& h) {
    const bool bt601 = &h == &file.bt601x128.Studio || &h == &file.bt601x128.Full;
    const CoefSet& set = bt601 ? file.bt601x64 : file.bt709x64;
    return R == Range::Studio ? set.Studio : set.Full;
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
    const Crossed c = CrossedOf(px);
    const __m128i cb = Scale(SumsOf(c, fwd[1]), chromaBias);
    const __m128i cbA = L == Layout::Vuya ? _mm_packs_epi32(cb, a) : _mm_packs_epi32(a, cb);
    const __m128i y = Scale(SumsOf(c, fwd[0]), yBias);
    const __m128i cr = Scale(SumsOf(c, fwd[2]), chromaBias);
    const __m128i yCr = L == Layout::Vuya ? _mm_packs_epi32(cr, y) : _mm_packs_epi32(y, cr);
    return L == Layout::Vuya ? Interleave(yCr, cbA) : Interleave(cbA, yCr);
}

// Planes: 0 the source, 1 the 4:4:4:4 lines.
template <Order O, int Depth, Layout L, class Tail>
struct Steps {
    static constexpr int kTogether = 2;

    const CoefEntry* fwd;
    const CoefHalf& h;
    const CoefHalf& pairBiases;  // the half whose biases the 2-pixel step reads
    const Tail& t;

    // The pixels of a step as 8-bit working values, four per register (a
    // short step leaves the upper pixels meaningless).
    template <class P>
    PK_INLINE __m128i Load(const P& p) const {
        if (Depth == 8) return Load128(p.at[0]);
        return Reduce16(Load128(p.at[0]), Load128(p.at[0] + 16));
    }

    template <class P>
    PK_INLINE void One(__m128i px, const P& p) const {
        Store128(p.at[1], Convert<O, L>(px, fwd, Entry(h.kYBias2), Entry(h.kChromaBias444), t));
    }

    template <class P>
    PK_INLINE void Two(__m128i a, __m128i b, const P& p) const {
        One(a, p);
        One(b, p.template Ahead<4>());
    }

    template <int Pixels, class P>
    PK_INLINE void Short(const P& p) const {
        if constexpr (Pixels == 2) {
            __m128i px, yBias, chromaBias;
            if (Depth == 8) {
                px = Load64(p.at[0]);
                yBias = Entry(h.kYBias2);
                chromaBias = Entry(h.kChromaBias444);
            } else {
                const __m128i v = Load128(p.at[0]);
                px = Reduce16(v, v);
                yBias = Load64(reinterpret_cast<const uint8_t*>(&pairBiases.kYBias2));
                chromaBias = Load64(reinterpret_cast<const uint8_t*>(&pairBiases.kChromaBias444));
            }
            Store64(p.at[1], Convert<O, L>(px, fwd, yBias, chromaBias, t));
        } else {
            __m128i px;
            if (Depth == 8) {
                px = Load32(p.at[0]);
            } else {
                const __m128i v = Load64(p.at[0]);
                px = Reduce16(v, v);
            }
            Store32(p.at[1], Convert<O, L>(px, fwd, Entry(h.kYBias1), Entry(h.kChromaBias444), t));
        }
    }
};

template <Order O, int Depth, Range R, Layout L, class Tail>
PK_INLINE int RgbTo444(const CoefHalf& bound, const Tail& tail, PK_PARAMS_FN) {
    Planes<Depth / 2, 4> planes{{InPlane(src), OutPlane(dst)}, {srcSkip, dstSkip}};
    return WalkLines<4, Sampling::k444>(planes, width, lines, [&] {
        const Bound<Tail> b = Opaque(bound, tail);
        const CoefHalf& pairBiases = b.Rebase(Depth == 16 ? Form64<R>(TableFileOf(tail), bound) : bound, tail);
        return Steps<O, Depth, L, Tail>{FwdRows<O>(b.h), b.h, pairBiases, b.t};
    });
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
