// RGB to YUY2, with and without a key plane, on SSE2 registers: four pixels
// (two YUY2 pairs) per step, then one step of two pixels when width mod 4 = 2.
// The 4-pixel steps run two at a time so that they share their final packs;
// each still loads and stores its own bytes.
#pragma once

#include <emmintrin.h>
#include <mmintrin.h>

#include <cstdint>
#include <cstring>

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../pixel_kernels.h"
#include "../table_access.h"

namespace sse2 {
namespace yuy2_detail {

PK_INLINE __m128i Entry(const CoefEntry& e) { return _mm_load_si128(reinterpret_cast<const __m128i*>(&e)); }

PK_INLINE __m128i Load16Bytes(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
PK_INLINE __m128i Load8Bytes(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
PK_INLINE void Store8Bytes(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
PK_INLINE void Store4Bytes(uint8_t* p, __m128i v) {
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

// 16-bit channels to 8-bit working values: min(255, c >> 7) is the shift
// followed by the unsigned saturation of the pack.
PK_INLINE __m128i Reduce16(__m128i a, __m128i b) {
    return _mm_packus_epi16(_mm_srli_epi16(a, 7), _mm_srli_epi16(b, 7));
}

// pmaddwd leaves two partial sums per pixel (or pair) in neighbouring
// dwords; add them: the sums of a's two lanes, then of b's.
PK_INLINE __m128i PartialSums(__m128i a, __m128i b) {
    const __m128 fa = _mm_castsi128_ps(a);
    const __m128 fb = _mm_castsi128_ps(b);
    return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0))),
                         _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1))));
}

// Four pixels of 8-bit working values (pixels 0-3 in dwords 0-3) to the words
// Y0 Y2 Y1 Y3 Cb01 Cb23 Cr01 Cr23, saturated to 16 bits. A 2-pixel step
// passes pixels 0 and 1 and keeps what belongs to them.
PK_INLINE __m128i Yuy2Words(__m128i px, const CoefEntry* fwd, const CoefHalf& h) {
    const __m128i zero = _mm_setzero_si128();
    // Pixels 0 and 2 in one register, 1 and 3 in the other: the channel sums
    // of both pairs are then one add.
    const __m128i px0213 = _mm_shuffle_epi32(px, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i even = _mm_unpacklo_epi8(px0213, zero);
    const __m128i odd = _mm_unpackhi_epi8(px0213, zero);
    const __m128i pairSums = _mm_add_epi16(even, odd);
    // Dwords: luma of pixels 0, 2, 1, 3; chroma Cb01, Cb23, Cr01, Cr23.
    const __m128i y = PartialSums(_mm_madd_epi16(even, Entry(fwd[0])), _mm_madd_epi16(odd, Entry(fwd[0])));
    const __m128i c = PartialSums(_mm_madd_epi16(pairSums, Entry(fwd[1])), _mm_madd_epi16(pairSums, Entry(fwd[2])));
    const __m128i yq = _mm_srai_epi32(_mm_add_epi32(_mm_srai_epi32(y, 9), Entry(h.kYBias2)), 6);
    const __m128i cq = _mm_srai_epi32(_mm_add_epi32(_mm_srai_epi32(c, 9), Entry(h.kChromaBias422)), 7);
    return _mm_packs_epi32(yq, cq);
}

// Interleaving the bytes Y0 Y2 Y1 Y3 with Cb01 Cb23 Cr01 Cr23 gives the words
// Y0 Cb01 | Y2 Cb23 | Y1 Cr01 | Y3 Cr23; swapping the middle two puts them in
// YUY2 order.
PK_INLINE __m128i Yuy2Order(__m128i interleaved) { return _mm_shufflelo_epi16(interleaved, _MM_SHUFFLE(3, 1, 2, 0)); }

// The YUY2 bytes of one step (low 8 bytes), clamped to 0..255.
PK_INLINE __m128i Yuy2Bytes(__m128i w) {
    const __m128i b = _mm_packus_epi16(w, w);
    return Yuy2Order(_mm_unpacklo_epi8(b, _mm_srli_si128(b, 4)));
}

// The same for two steps at once: they share the pack and the shift.
PK_INLINE void Yuy2Bytes(__m128i wA, __m128i wB, __m128i* a, __m128i* b) {
    const __m128i bytes = _mm_packus_epi16(wA, wB);
    const __m128i shifted = _mm_srli_si128(bytes, 4);
    *a = Yuy2Order(_mm_unpacklo_epi8(bytes, shifted));
    *b = Yuy2Order(_mm_unpackhi_epi8(bytes, shifted));
}

// Keys of four 8-bit pixels in dwords: ((A << 5) * 32897) >> 16, the
// pmulhuw of the low word of each dword.
template <Order O, class Tail>
PK_INLINE __m128i KeyDwords8(__m128i px, const Tail& t) {
    const __m128i a = kAlphaFirst<O> ? _mm_and_si128(px, Entry(t.kAlphaMask)) : _mm_srli_epi32(px, 24);
    return _mm_mulhi_epu16(_mm_slli_epi32(a, 5), Entry(t.kKeyScale));
}

// Keys of four pixels (low 8 bytes) from the loaded source: for Depth 8 the
// pixel bytes in `lo`; for Depth 16 pixels 0, 1 in `lo` and 2, 3 in `hi`.
template <Order O, int Depth, class Tail>
PK_INLINE __m128i KeysOf(__m128i lo, __m128i hi, const Tail& t) {
    if (Depth == 8) {
        const __m128i k = KeyDwords8<O>(lo, t);
        return _mm_packs_epi32(k, k);
    }
    // A >> 3 of the 16-bit alpha word, 0..8191.
    if (kAlphaFirst<O>) {
        const __m128i a02 = _mm_unpacklo_epi16(lo, hi);  // A0 A2 ...
        const __m128i a13 = _mm_unpackhi_epi16(lo, hi);  // A1 A3 ...
        return _mm_srli_epi16(_mm_unpacklo_epi16(a02, a13), 3);
    }
    const __m128i k = _mm_packs_epi32(_mm_srli_epi64(lo, 51), _mm_srli_epi64(hi, 51));  // K0 0 K1 0 K2 0 K3 0
    return _mm_packs_epi32(k, k);
}

// The loaded bytes of a 4-pixel step and its 8-bit working values.
struct Quad {
    __m128i lo, hi, px;
};
template <int Depth>
PK_INLINE Quad LoadQuad(const uint8_t* s) {
    const __m128i lo = Load16Bytes(s);
    const __m128i hi = Depth == 16 ? Load16Bytes(s + 16) : lo;
    return {lo, hi, Depth == 8 ? lo : Reduce16(lo, hi)};
}

template <Order O, int Depth, bool WithKey, class Tail>
PK_INLINE int Convert(const CoefHalf& bound, const Tail& tail, const void* src, void* dst, void* keyDst,
                      unsigned width, unsigned lines, int srcSkip, int dstSkip, int keySkip) {
    if (!Size422Ok(width, lines)) return -1;

    const Bound<Tail> b = Opaque(bound, tail);
    const CoefEntry* const fwd = FwdRows<O>(b.h);
    constexpr int kStepSrc = 4 * Depth / 2;  // source bytes of a 4-pixel step
    const unsigned quads = width / 4;
    const bool pair = (width & 2) != 0;
    const uint8_t* s = static_cast<const uint8_t*>(src);
    uint8_t* d = static_cast<uint8_t*>(dst);
    uint8_t* k = static_cast<uint8_t*>(keyDst);
    do {
        // 4-pixel steps two at a time (they share their packs), then the odd one.
        for (unsigned n = quads / 2; n != 0; --n) {
            const Quad qa = LoadQuad<Depth>(s);
            const Quad qb = LoadQuad<Depth>(s + kStepSrc);
            // Keys first: fewer registers live at once.
            if (WithKey && Depth == 8) {
                const __m128i keys = _mm_packs_epi32(KeyDwords8<O>(qa.px, b.t), KeyDwords8<O>(qb.px, b.t));
                Store8Bytes(k, keys);
                _mm_storeh_pd(reinterpret_cast<double*>(k + 8), _mm_castsi128_pd(keys));
            } else if (WithKey) {
                Store8Bytes(k, KeysOf<O, Depth>(qa.lo, qa.hi, b.t));
                Store8Bytes(k + 8, KeysOf<O, Depth>(qb.lo, qb.hi, b.t));
            }
            if (WithKey) k += 16;
            __m128i ya, yb;
            Yuy2Bytes(Yuy2Words(qa.px, fwd, b.h), Yuy2Words(qb.px, fwd, b.h), &ya, &yb);
            Store8Bytes(d, ya);
            Store8Bytes(d + 8, yb);
            s += 2 * kStepSrc;
            d += 16;
        }
        if (quads & 1) {
            const Quad q = LoadQuad<Depth>(s);
            Store8Bytes(d, Yuy2Bytes(Yuy2Words(q.px, fwd, b.h)));
            if (WithKey) {
                Store8Bytes(k, KeysOf<O, Depth>(q.lo, q.hi, b.t));
                k += 8;
            }
            s += kStepSrc;
            d += 8;
        }
        if (pair) {
            const __m128i lo = Depth == 8 ? Load8Bytes(s) : Load16Bytes(s);
            Store4Bytes(d, Yuy2Bytes(Yuy2Words(Depth == 8 ? lo : Reduce16(lo, lo), fwd, b.h)));
            if (WithKey) {
                Store4Bytes(k, KeysOf<O, Depth>(lo, lo, b.t));
                k += 4;
            }
            s += kStepSrc / 2;
            d += 4;
        }
        s += srcSkip;
        d += dstSkip;
        if (WithKey) k += keySkip;
    } while (--lines != 0);
    _mm_empty();  // every member leaves the register file ready for x87 code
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

}  // namespace sse2
