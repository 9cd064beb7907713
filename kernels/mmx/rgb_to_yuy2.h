// RGB to YUY2, with and without a key plane, on MMX registers: one YUY2 pair
// per step.
#pragma once

#include <mmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../line_walk.h"
#include "../pixel_kernels.h"
#include "../table_access.h"
#include "mmx_common.h"

namespace mmx {
namespace yuy2_detail {

// One pair of 8-bit working values (pixel 0 in dword 0) to its YUY2 bytes in
// the low dword.
PK_INLINE __m64 Yuy2Of(__m64 px, const CoefEntry* fwd, const CoefHalf& h) {
    const Crossed c = CrossedOf(px);
    const __m64 pairSums = _mm_add_pi16(c.mine, c.other);
    const __m64 y = SumsOf(c, fwd[0]);
    const __m64 cbcr = PairwiseSums(Madd(pairSums, fwd[1]), Madd(pairSums, fwd[2]));
    // Words Y0 Y1 Cb Cr saturated to 16 bits, put in YUY2 order, clamped to bytes.
    const __m64 w = _mm_shuffle_pi16(
        _mm_packs_pi32(Scaled(y, Entry(h.kYBias2), 6), Scaled(cbcr, Entry(h.kChromaBias422), 7)),
        _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_packs_pu16(w, w);
}

// The bytes a step loaded: for Depth 8 the pair in `lo`; for Depth 16
// pixel 0 in `lo` and pixel 1 in `hi`.
struct Loaded {
    __m64 lo, hi;
};

// Keys of the pair (low dword).
template <Order O, int Depth, class Tail>
PK_INLINE __m64 KeysOf(const Loaded& l, const Tail& t) {
    if (Depth == 8) {
        // ((A << 5) * 32897) >> 16: pmulhuw of the low word of each dword.
        const __m64 a = kAlphaFirst<O> ? _mm_and_si64(l.lo, Entry(t.kAlphaMask)) : _mm_srli_pi32(l.lo, 24);
        const __m64 k = _mm_mulhi_pu16(_mm_slli_pi32(a, 5), Entry(t.kKeyScale));
        return _mm_packs_pi32(k, k);
    }
    // A >> 3 of the 16-bit alpha word, 0..8191.
    if (kAlphaFirst<O>) return _mm_srli_pi16(_mm_unpacklo_pi16(l.lo, l.hi), 3);
    return _mm_srli_pi16(_mm_srli_si64(_mm_unpackhi_pi16(l.lo, l.hi), 32), 3);
}

// Planes: 0 the source, 1 the YUY2 lines, 2 the key lines.
template <Order O, int Depth, bool WithKey, class Tail>
struct Steps {
    static constexpr int kTogether = 1;

    const CoefEntry* fwd;
    const CoefHalf& h;
    const Tail& t;

    template <class P>
    PK_INLINE Loaded Load(const P& p) const {
        const __m64 lo = Load64(p.at[0]);
        return {lo, Depth == 16 ? Load64(p.at[0] + 8) : lo};
    }

    template <class P>
    PK_INLINE void One(const Loaded& l, const P& p) const {
        Store32(p.at[1], Yuy2Of(Depth == 8 ? l.lo : Reduce16(l.lo, l.hi), fwd, h));
        if constexpr (WithKey) Store32(p.at[2], KeysOf<O, Depth>(l, t));
    }
};

template <Order O, int Depth, bool WithKey, class Tail>
PK_INLINE Steps<O, Depth, WithKey, Tail> StepsOf(const CoefHalf& h, const Tail& t) {
    const Bound<Tail> b = Opaque(h, t);
    return {FwdRows<O>(b.h), b.h, b.t};
}

}  // namespace yuy2_detail

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToYuy2(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    Planes<Depth / 2, 2> planes{{InPlane(src), OutPlane(dst)}, {srcSkip, dstSkip}};
    return WalkLines<2, Sampling::k422>(planes, width, lines,
                                        [&] { return yuy2_detail::StepsOf<O, Depth, false>(h, t); });
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToYuy2Key(const CoefHalf& h, const Tail& t, PK_PARAMS_KEY) {
    Planes<Depth / 2, 2, 2> planes{{InPlane(src), OutPlane(dst), OutPlane(keyDst)}, {srcSkip, dstSkip, keySkip}};
    return WalkLines<2, Sampling::k422>(planes, width, lines,
                                        [&] { return yuy2_detail::StepsOf<O, Depth, true>(h, t); });
}

}  // namespace mmx
