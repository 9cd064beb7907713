// YUY2 back to RGB, alpha constant or from a key plane. Four pixels (two
// pairs) per step, then a lone pair where width mod 4 is 2.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../line_walk.h"
#include "../pixel_kernels.h"
#include "../table_access.h"
#include "inverse_common.h"

namespace sse2 {
namespace inv {

// Channel values of the pixels of two YUY2 pairs a, b held in the low 8 bytes
// of raw (a alone when only 4 bytes were loaded): v01 = a0, a1; v23 = b0, b1.
// The chroma terms and the luma terms meet as words: both are exact there,
// and so is their sum.
template <Order O, Range R>
PK_INLINE void Yuy2Values(const CoefHalf& h, __m128i raw, __m128i& v01, __m128i& v23) {
    const CoefInverse& inv = InverseBlock<O>(h);
    // The chroma of a twice, then of b twice: Cb, Cr, Cb, Cr, ...
    const __m128i cbcr = _mm_srli_epi16(raw, 8);
    const ChromaTerms c = Chroma(_mm_unpacklo_epi32(cbcr, cbcr), inv.CbCr01, inv.CbCr23, inv);
    const __m128i chroma = _mm_packs_epi32(c.c01, c.c23);  // a.p0 a.p1 b.p0 b.p1 a.p2 a.p3 b.p2 b.p3
    // Luma terms (Y x weight) >> 8 or >> 9 as the high word of (Y << 8 or << 7) x weight:
    // a0 a1 b0 b1 in the even words, each copied into the odd word above it.
    __m128i y = _mm_unpacklo_epi8(_mm_setzero_si128(), raw);
    if (R == Range::Full) y = _mm_srli_epi16(y, 1);
    y = _mm_mulhi_epu16(y, Entry(h.kInvY2));
    y = _mm_or_si128(y, _mm_slli_epi32(y, 16));
    v01 = _mm_add_epi16(_mm_shuffle_epi32(chroma, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_epi32(y, _MM_SHUFFLE(1, 1, 0, 0)));
    v23 = _mm_add_epi16(_mm_shuffle_epi32(chroma, _MM_SHUFFLE(3, 1, 3, 1)), _mm_shuffle_epi32(y, _MM_SHUFFLE(3, 3, 2, 2)));
}

// Alpha of up to four pixels from their key words (low words of keys), one
// dword each: Depth 8 min(255, (k * 4080) >> 16), Depth 16 (k * 8) mod 65536.
template <int Depth, class Tail>
PK_INLINE __m128i KeyAlpha(const Tail& t, __m128i keys) {
    const __m128i zero = _mm_setzero_si128();
    if constexpr (Depth == 8) {
        const __m128i a = _mm_unpacklo_epi16(_mm_mulhi_epu16(keys, Entry(t.kKeyToAlpha)), zero);
        return _mm_min_epi16(a, Entry(t.kAlphaMask));
    } else {
        return _mm_unpacklo_epi16(_mm_slli_epi16(keys, 3), zero);
    }
}

// Planes: 0 the YUY2 lines, 1 the RGB lines, 2 the key lines of
// Yuy2KeyToRgb. Without a key plane every pixel takes the alpha `placed`.
template <Order O, int Depth, Range R, bool KeyIn, class Tail>
struct Yuy2Steps {
    using Out = RgbOut<O, Depth, R>;
    static constexpr int kTogether = 2;

    const CoefHalf& h;
    const Tail& t;
    Out out;
    typename Out::Alpha placed;

    struct Loaded {
        __m128i raw, keys;
    };
    template <class P>
    PK_INLINE Loaded Load(const P& p) const {
        if constexpr (KeyIn) return {Load64(p.at[0]), Load64(p.at[2])};
        else return {Load64(p.at[0]), _mm_setzero_si128()};
    }
    PK_INLINE typename Out::Alpha AlphaOf(__m128i keys) const {
        if constexpr (KeyIn) return out.Place(KeyAlpha<Depth>(t, keys));
        else return placed;
    }

    template <class P>
    PK_INLINE void One(const Loaded& l, const P& p) const {
        __m128i v01, v23;
        Yuy2Values<O, R>(h, l.raw, v01, v23);
        out.Four(p.at[1], v01, v23, AlphaOf(l.keys));
    }
    template <class P>
    PK_INLINE void Two(const Loaded& a, const Loaded& b, const P& p) const {
        One(a, p);
        One(b, p.template Ahead<4>());
    }

    // The lone pair of a line whose width is 2 modulo 4.
    template <int Pixels, class P>
    PK_INLINE void Short(const P& p) const {
        static_assert(Pixels == 2, "4:2:2 lines end in whole pairs");
        __m128i v01, v23;
        Yuy2Values<O, R>(h, Load32(p.at[0]), v01, v23);
        out.Two(p.at[1], v01, AlphaOf(KeyIn ? Load32(p.at[2]) : _mm_setzero_si128()));
    }
};

}  // namespace inv

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuy2ToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_ALPHA) {
    using Out = inv::RgbOut<O, Depth, R>;
    Planes<2, Out::kPixelBytes> planes{{InPlane(src), OutPlane(dst)}, {srcSkip, dstSkip}};
    return WalkLines<4, Sampling::k422>(planes, width, lines, [&] {
        const Bound<Tail> b = Opaque(bound, tail);
        const Out out(b.t);
        __m128i a = _mm_and_si128(_mm_shuffle_epi32(_mm_cvtsi32_si128(alpha), 0), Entry(b.t.kAlphaMask));
        if constexpr (Depth == 16) a = _mm_slli_epi32(a, 7);
        return inv::Yuy2Steps<O, Depth, R, false, Tail>{b.h, b.t, out, out.PlaceSame(a)};
    });
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuy2KeyToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_KEYIN) {
    using Out = inv::RgbOut<O, Depth, R>;
    Planes<2, Out::kPixelBytes, 2> planes{{InPlane(src), OutPlane(dst), InPlane(keySrc)}, {srcSkip, dstSkip, keySkip}};
    return WalkLines<4, Sampling::k422>(planes, width, lines, [&] {
        const Bound<Tail> b = Opaque(bound, tail);
        const Out out(b.t);
        return inv::Yuy2Steps<O, Depth, R, true, Tail>{b.h, b.t, out, {}};
    });
}

}  // namespace sse2
