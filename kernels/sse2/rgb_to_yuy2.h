// RGB to YUY2, with and without a key plane, on SSE2 registers: four pixels
// (two YUY2 pairs) per step, then one step of two pixels when width mod 4 = 2.
// The 4-pixel steps run two at a time so that they share their final packs;
// each still loads and stores its own bytes.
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
namespace yuy2_detail {

// The bytes a step loaded and its 8-bit working values: for Depth 8 `lo`
// holds the pixel bytes; for Depth 16 `lo` pixels 0, 1 and `hi` pixels 2, 3.
struct Loaded {
    __m128i lo, hi, px;
};

// Luma sums of the four pixels, and the Cb and Cr sums of both pairs.
struct StepSums {
    __m128i y, cb, cr;
};
PK_INLINE StepSums StepSumsOf(__m128i px, const CoefEntry* fwd) {
    const Crossed c = CrossedOf(px);
    const __m128i pairSums = _mm_add_epi16(c.mine, c.other);
    return {SumsOf(c, fwd[0]), Madd(pairSums, fwd[1]), Madd(pairSums, fwd[2])};
}

// The YUY2 bytes of two steps: a in the low 8 bytes, b in the high 8. The
// last shift runs on the saturated words: a word that saturated at 32767
// still gives 255, as the value it stood for would after the clamp.
PK_INLINE __m128i Yuy2Bytes(__m128i pxA, __m128i pxB, const CoefEntry* fwd, const CoefHalf& h) {
    const StepSums a = StepSumsOf(pxA, fwd);
    const StepSums b = StepSumsOf(pxB, fwd);
    // Words a.Y0-a.Y3 b.Y0-b.Y3, then a.Cb01 a.Cb23 b.Cb01 b.Cb23 a.Cr01 a.Cr23 b.Cr01 b.Cr23.
    const __m128i y = _mm_srai_epi16(Biased(a.y, b.y, h.kYBias2), 6);
    const __m128i c = _mm_srai_epi16(
        Biased(PairwiseSums(a.cb, b.cb), PairwiseSums(a.cr, b.cr), h.kChromaBias422), 7);
    const __m128i bytes = _mm_packus_epi16(y, c);
    // Cb, Cr of each pair side by side (pairs a01 a23 b01 b23), then woven
    // between the Y bytes.
    const __m128i chroma = _mm_unpackhi_epi8(bytes, _mm_srli_si128(bytes, 4));
    return _mm_unpacklo_epi8(bytes, chroma);
}

// Keys of four 8-bit pixels in dwords: ((A << 5) * 32897) >> 16, the
// pmulhuw of the low word of each dword.
template <Order O, class Tail>
PK_INLINE __m128i KeyDwords8(__m128i px, const Tail& t) {
    const __m128i a = kAlphaFirst<O> ? _mm_and_si128(px, Entry(t.kAlphaMask)) : _mm_srli_epi32(px, 24);
    return _mm_mulhi_epu16(_mm_slli_epi32(a, 5), Entry(t.kKeyScale));
}

// Keys of a step's four pixels (low 8 bytes).
template <Order O, int Depth, class Tail>
PK_INLINE __m128i KeysOf(const Loaded& l, const Tail& t) {
    if (Depth == 8) {
        const __m128i k = KeyDwords8<O>(l.lo, t);
        return _mm_packs_epi32(k, k);
    }
    // A >> 3 of the 16-bit alpha word, 0..8191.
    if (kAlphaFirst<O>) {
        const __m128i a02 = _mm_unpacklo_epi16(l.lo, l.hi);  // A0 A2 ...
        const __m128i a13 = _mm_unpackhi_epi16(l.lo, l.hi);  // A1 A3 ...
        return _mm_srli_epi16(_mm_unpacklo_epi16(a02, a13), 3);
    }
    const __m128i k = _mm_packs_epi32(_mm_srli_epi64(l.lo, 51), _mm_srli_epi64(l.hi, 51));  // K0 0 K1 0 K2 0 K3 0
    return _mm_packs_epi32(k, k);
}

// Planes: 0 the source, 1 the YUY2 lines, 2 the key lines.
template <Order O, int Depth, bool WithKey, class Tail>
struct Steps {
    static constexpr int kTogether = 2;

    const CoefEntry* fwd;
    const CoefHalf& h;
    const Tail& t;

    template <class P>
    PK_INLINE Loaded Load(const P& p) const {
        const __m128i lo = Load128(p.at[0]);
        if (Depth == 8) return {lo, lo, lo};
        const __m128i hi = Load128(p.at[0] + 16);
        return {lo, hi, Reduce16(lo, hi)};
    }

    template <class P>
    PK_INLINE void Two(const Loaded& a, const Loaded& b, const P& p) const {
        if constexpr (WithKey) {
            if (Depth == 8) {
                // Both steps' keys share one pack.
                const __m128i keys = _mm_packs_epi32(KeyDwords8<O>(a.px, t), KeyDwords8<O>(b.px, t));
                Store64(p.at[2], keys);
                Store64High(p.at[2] + 8, keys);
            } else {
                Store64(p.at[2], KeysOf<O, Depth>(a, t));
                Store64(p.at[2] + 8, KeysOf<O, Depth>(b, t));
            }
        }
        const __m128i bytes = Yuy2Bytes(a.px, b.px, fwd, h);
        Store64(p.at[1], bytes);
        Store64High(p.at[1] + 8, bytes);
    }

    template <class P>
    PK_INLINE void One(const Loaded& a, const P& p) const {
        Store64(p.at[1], Yuy2Bytes(a.px, a.px, fwd, h));
        if constexpr (WithKey) Store64(p.at[2], KeysOf<O, Depth>(a, t));
    }

    // The last pair of a line whose width is 2 modulo 4.
    template <int Pixels, class P>
    PK_INLINE void Short(const P& p) const {
        static_assert(Pixels == 2, "4:2:2 lines end in whole pairs");
        const __m128i lo = Depth == 8 ? Load64(p.at[0]) : Load128(p.at[0]);
        const Loaded l{lo, lo, Depth == 8 ? lo : Reduce16(lo, lo)};
        Store32(p.at[1], Yuy2Bytes(l.px, l.px, fwd, h));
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
    return WalkLines<4, Sampling::k422>(planes, width, lines,
                                        [&] { return yuy2_detail::StepsOf<O, Depth, false>(h, t); });
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToYuy2Key(const CoefHalf& h, const Tail& t, PK_PARAMS_KEY) {
    Planes<Depth / 2, 2, 2> planes{{InPlane(src), OutPlane(dst), OutPlane(keyDst)}, {srcSkip, dstSkip, keySkip}};
    return WalkLines<4, Sampling::k422>(planes, width, lines,
                                        [&] { return yuy2_detail::StepsOf<O, Depth, true>(h, t); });
}

}  // namespace sse2
