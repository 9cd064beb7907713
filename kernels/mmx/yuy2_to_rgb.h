// YUY2 back to RGB, alpha constant or from a key plane. One pair per step.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../line_walk.h"
#include "../pixel_kernels.h"
#include "../table_access.h"
#include "inverse_common.h"

namespace mmx {
namespace inv {

// Channel values of the two pixels of the YUY2 pair in the low 4 bytes of
// raw. The chroma terms and the luma terms meet as words: both are exact
// there, and so is their sum.
template <Order O, Range R>
PK_INLINE void Yuy2Values(const CoefHalf& h, __m64 raw, __m64& v0, __m64& v1) {
    const CoefInverse& inv = InverseBlock<O>(h);
    const __m64 cbcr = _mm_srli_pi16(raw, 8);  // Cb, Cr
    const ChromaTerms c = Chroma(_mm_unpacklo_pi32(cbcr, cbcr), inv.CbCr01, inv.CbCr23, inv);
    const __m64 chroma = _mm_packs_pi32(c.c01, c.c23);  // p0 p1 p2 p3
    // Luma terms (Y x weight) >> 8 or >> 9 as the high word of (Y << 8 or << 7) x weight:
    // Y0's in word 0, Y1's in word 2.
    __m64 y = _mm_unpacklo_pi8(_mm_setzero_si64(), raw);
    if (R == Range::Full) y = _mm_srli_pi16(y, 1);
    y = _mm_mulhi_pu16(y, Entry(h.kInvY2));
    v0 = _mm_add_pi16(chroma, _mm_shuffle_pi16(y, _MM_SHUFFLE(0, 0, 0, 0)));
    v1 = _mm_add_pi16(chroma, _mm_shuffle_pi16(y, _MM_SHUFFLE(2, 2, 2, 2)));
}

// Alpha of two pixels from their key words (low words of keys), one dword
// each: Depth 8 min(255, (k * 4080) >> 16), Depth 16 (k * 8) mod 65536.
template <int Depth, class Tail>
PK_INLINE __m64 KeyAlpha(const Tail& t, __m64 keys) {
    const __m64 zero = _mm_setzero_si64();
    if constexpr (Depth == 8) {
        const __m64 a = _mm_unpacklo_pi16(_mm_mulhi_pu16(keys, Entry(t.kKeyToAlpha)), zero);
        return _mm_min_pi16(a, Entry(t.kAlphaMask));
    } else {
        return _mm_unpacklo_pi16(_mm_slli_pi16(keys, 3), zero);
    }
}

// Planes: 0 the YUY2 lines, 1 the RGB lines, 2 the key lines of
// Yuy2KeyToRgb. Without a key plane every pixel takes the alpha `placed`.
template <Order O, int Depth, Range R, bool KeyIn, class Tail>
struct Yuy2Steps {
    using Out = RgbOut<O, Depth, R>;
    static constexpr int kTogether = 1;

    const CoefHalf& h;
    const Tail& t;
    Out out;
    typename Out::Alpha placed;

    struct Loaded {
        __m64 raw, keys;
    };
    template <class P>
    PK_INLINE Loaded Load(const P& p) const {
        if constexpr (KeyIn) return {Load32(p.at[0]), Load32(p.at[2])};
        else return {Load32(p.at[0]), _mm_setzero_si64()};
    }

    template <class P>
    PK_INLINE void One(const Loaded& l, const P& p) const {
        __m64 v0, v1;
        Yuy2Values<O, R>(h, l.raw, v0, v1);
        if constexpr (KeyIn) out.Two(p.at[1], v0, v1, out.Place(KeyAlpha<Depth>(t, l.keys)));
        else out.Two(p.at[1], v0, v1, placed);
    }
};

}  // namespace inv

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuy2ToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_ALPHA) {
    using Out = inv::RgbOut<O, Depth, R>;
    Planes<2, Out::kPixelBytes> planes{{InPlane(src), OutPlane(dst)}, {srcSkip, dstSkip}};
    return WalkLines<2, Sampling::k422>(planes, width, lines, [&] {
        const Bound<Tail> b = Opaque(bound, tail);
        const Out out(b.t);
        const __m64 a0 = FromDword(static_cast<uint32_t>(alpha));
        __m64 a = _mm_and_si64(_mm_unpacklo_pi32(a0, a0), Entry(b.t.kAlphaMask));
        if constexpr (Depth == 16) a = _mm_slli_pi32(a, 7);
        return inv::Yuy2Steps<O, Depth, R, false, Tail>{b.h, b.t, out, out.PlaceSame(a)};
    });
}

template <Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuy2KeyToRgb(const CoefHalf& bound, const Tail& tail, PK_PARAMS_KEYIN) {
    using Out = inv::RgbOut<O, Depth, R>;
    Planes<2, Out::kPixelBytes, 2> planes{{InPlane(src), OutPlane(dst), InPlane(keySrc)}, {srcSkip, dstSkip, keySkip}};
    return WalkLines<2, Sampling::k422>(planes, width, lines, [&] {
        const Bound<Tail> b = Opaque(bound, tail);
        const Out out(b.t);
        return inv::Yuy2Steps<O, Depth, R, true, Tail>{b.h, b.t, out, {}};
    });
}

}  // namespace mmx
