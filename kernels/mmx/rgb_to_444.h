// RGB to 4:4:4:4 (Cr, Cb, Y, A and A, Y, Cb, Cr) on MMX registers: two
// pixels per step, then a step of a single pixel when the width is odd.
#pragma once

#include <mmintrin.h>

#include <cstdint>

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../line_walk.h"
#include "../pixel_kernels.h"
#include "../table_access.h"
#include "mmx_common.h"

namespace mmx {
namespace rgb444_detail {

// Byte order of an output pixel.
enum class Layout { Vuya, Ayuv };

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
    const Crossed c = CrossedOf(px);
    const __m64 cb = Scaled(SumsOf(c, fwd[1]), chromaBias, 6);
    const __m64 cbA = L == Layout::Vuya ? _mm_packs_pi32(cb, a) : _mm_packs_pi32(a, cb);
    const __m64 y = Scaled(SumsOf(c, fwd[0]), yBias, 6);
    const __m64 cr = Scaled(SumsOf(c, fwd[2]), chromaBias, 6);
    const __m64 yCr = L == Layout::Vuya ? _mm_packs_pi32(cr, y) : _mm_packs_pi32(y, cr);
    return L == Layout::Vuya ? Interleave(yCr, cbA) : Interleave(cbA, yCr);
}

// Planes: 0 the source, 1 the 4:4:4:4 lines.
template <Order O, int Depth, Layout L, class Tail>
struct Steps {
    static constexpr int kTogether = 1;

    const CoefEntry* fwd;
    const CoefHalf& h;
    const Tail& t;

    // The pixels of a step as 8-bit working values, two per register (the
    // single step leaves the upper pixel meaningless).
    template <class P>
    PK_INLINE __m64 Load(const P& p) const {
        if (Depth == 8) return Load64(p.at[0]);
        return Reduce16(Load64(p.at[0]), Load64(p.at[0] + 8));
    }
    template <class P>
    PK_INLINE void One(__m64 px, const P& p) const {
        Store64(p.at[1], Convert<O, L>(px, fwd, Entry(h.kYBias2), Entry(h.kChromaBias444), t));
    }
    template <int Pixels, class P>
    PK_INLINE void Short(const P& p) const {
        static_assert(Pixels == 1, "MMX lines end in at most one lone pixel");
        __m64 px;
        if (Depth == 8) {
            px = Load32(p.at[0]);
        } else {
            const __m64 v = Load64(p.at[0]);
            px = Reduce16(v, v);
        }
        Store32(p.at[1], Convert<O, L>(px, fwd, Entry(h.kYBias1), Entry(h.kChromaBias444), t));
    }
};

template <Order O, int Depth, Layout L, class Tail>
PK_INLINE int RgbTo444(const CoefHalf& bound, const Tail& tail, PK_PARAMS_FN) {
    Planes<Depth / 2, 4> planes{{InPlane(src), OutPlane(dst)}, {srcSkip, dstSkip}};
    return WalkLines<2, Sampling::k444>(planes, width, lines, [&] {
        const Bound<Tail> b = Opaque(bound, tail);
        return Steps<O, Depth, L, Tail>{FwdRows<O>(b.h), b.h, b.t};
    });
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
