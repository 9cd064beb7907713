// VuyaToRgb and AyuvToRgb: the worked values, alpha, every member against the
// scalar model with its MMX and SSE2 twins byte-identical, every Y, Cb, Cr,
// and the memory rules (rejected sizes, page ends, skips both ways).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "inverse_test_support.h"
#include "kernel_catalog.h"
#include "scalar_model.h"

namespace {

using namespace inverse_test;

std::vector<KernelMember> Members444() { return MembersOfOps({KernelOp::VuyaToRgb, KernelOp::AyuvToRgb}); }

// The four source bytes of a pixel in the operation's order.
void PutSource(KernelOp op, uint8_t* p, int y, int cb, int cr, int a) {
    const int vuya[4] = {cr, cb, y, a}, ayuv[4] = {a, y, cb, cr};
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(op == KernelOp::VuyaToRgb ? vuya[i] : ayuv[i]);
}

void ExpectPixel(const KernelMember& m, const std::vector<uint8_t>& dst, unsigned x, const Rgb& want, int alpha) {
    ExpectColour(m, dst, x, want);
    EXPECT_EQ(OutputPixel(m, dst.data(), x).a, alpha) << "A of pixel " << x;
}

// Each pixel converts on its own: the two example pixels side by side give
// their own values, wherever they stand in a line of 7 among random pixels
// (SSE2: a 4-, a 2- and a 1-pixel step; MMX: three 2-pixel steps and one).
TEST(Yuv444ToRgb, NeighbouringPixelsConvertIndependently) {
    std::mt19937 rng(3);
    const unsigned width = 7;
    for (const KernelMember& m : Members444()) {
        if (m.matrix != Matrix::Bt601 || m.range != Range::Studio || m.depth != 8) continue;
        for (unsigned place = 0; place + 1 < width; ++place) {
            SCOPED_TRACE(Describe(m, width) + " place " + std::to_string(place));
            std::vector<uint8_t> src(width * 4);
            FillRandomBytes(rng, src);
            PutSource(m.op, &src[place * 4], 81, 90, 240, 128);
            PutSource(m.op, &src[place * 4 + 4], 145, 54, 34, 1);
            const std::vector<uint8_t> dst = ConvertLine(m, src);
            ExpectPixel(m, dst, place, {15, 16, 235}, 128);
            ExpectPixel(m, dst, place + 1, {17, 236, 16}, 1);
        }
    }
}

// The source bytes as they stand in the worked example, and the output bytes
// of the Bgra members.
TEST(Yuv444ToRgb, WorkedExampleBytes) {
    const uint8_t kVuya[8] = {240, 90, 81, 128, 34, 54, 145, 1};
    const uint8_t kAyuv[8] = {128, 81, 90, 240, 1, 145, 54, 34};
    const uint8_t kBgra[8] = {15, 16, 235, 128, 17, 236, 16, 1};
    for (const KernelMember& m : Members444()) {
        if (m.matrix != Matrix::Bt601 || m.range != Range::Studio || m.depth != 8 || m.order != Order::Bgra) continue;
        SCOPED_TRACE(m.name);
        const uint8_t* in = m.op == KernelOp::VuyaToRgb ? kVuya : kAyuv;
        const std::vector<uint8_t> dst = ConvertLine(m, std::vector<uint8_t>(in, in + 8));
        EXPECT_EQ(0, std::memcmp(dst.data(), kBgra, 8));
    }
}

// One pixel (Y 81, Cb 90, Cr 240, A 128) in the four orders: bytes at Depth 8,
// words at Depth 16 with the alpha word 16384 first in Argb and Abgr.
TEST(Yuv444ToRgb, FourOrdersOfOnePixel) {
    struct Case {
        Order order;
        uint8_t bytes[4];
        uint16_t words[4];
    };
    const Case kCases[] = {
        {Order::Bgra, {15, 16, 235, 128}, {2004, 2060, 30082, 16384}},
        {Order::Rgba, {235, 16, 15, 128}, {30082, 2060, 2004, 16384}},
        {Order::Argb, {128, 235, 16, 15}, {16384, 30082, 2060, 2004}},
        {Order::Abgr, {128, 15, 16, 235}, {16384, 2004, 2060, 30082}},
    };
    for (const Case& c : kCases) {
        for (const KernelMember& m : Members444()) {
            if (m.matrix != Matrix::Bt601 || m.range != Range::Studio || m.order != c.order) continue;
            for (unsigned width : {1u, 2u, 4u}) {
                SCOPED_TRACE(Describe(m, width));
                std::vector<uint8_t> src(width * 4);
                for (unsigned x = 0; x < width; ++x) PutSource(m.op, &src[x * 4], 81, 90, 240, 128);
                const std::vector<uint8_t> dst = ConvertLine(m, src);
                for (unsigned x = 0; x < width; ++x) {
                    for (int i = 0; i < 4; ++i) {
                        const int want = m.depth == 8 ? c.bytes[i] : c.words[i];
                        EXPECT_EQ(ModelLoadChannel(dst.data(), m.depth, x, i), want)
                            << "pixel " << x << " channel " << i;
                    }
                }
            }
        }
    }
}

// The BT.601 value table of the 4:2:2 operations holds pixel by pixel, at
// every place of a line of 7 among random pixels.
TEST(Yuv444ToRgb, Bt601ValueTable) {
    std::mt19937 rng(5);
    const unsigned width = 7;
    for (const Bt601Example& e : Bt601Examples()) {
        for (const KernelMember& m : Members444()) {
            if (m.matrix != Matrix::Bt601) continue;
            for (unsigned place = 0; place < width; ++place) {
                SCOPED_TRACE(Describe(m, width) + " place " + std::to_string(place) + " Y " + std::to_string(e.y) +
                             " Cb " + std::to_string(e.cb) + " Cr " + std::to_string(e.cr));
                std::vector<uint8_t> src(width * 4);
                FillRandomBytes(rng, src);
                PutSource(m.op, &src[place * 4], e.y, e.cb, e.cr, 200);
                const std::vector<uint8_t> dst = ConvertLine(m, src);
                ExpectPixel(m, dst, place, ExampleFor(e, m.range, m.depth), m.depth == 8 ? 200 : 200 * 128);
                if (HasFailure()) return;
            }
        }
    }
}

// Studio blue and yellow as the forward operations make them come back
// unchanged; the Full and BT.709 values of the same sources.
TEST(Yuv444ToRgb, WorkedValuesAtDepth8) {
    const Depth8Example kCases[] = {
        {Matrix::Bt601, Range::Studio, 41, 240, 110, {235, 16, 16}},
        {Matrix::Bt601, Range::Full, 41, 240, 110, {255, 0, 0}},
        {Matrix::Bt601, Range::Studio, 210, 16, 146, {16, 235, 235}},
        {Matrix::Bt601, Range::Full, 210, 16, 146, {0, 255, 255}},
        {Matrix::Bt709, Range::Studio, 41, 240, 110, {244, 29, 13}},
    };
    for (const Depth8Example& c : kCases) {
        for (const KernelMember& m : Members444()) {
            if (m.matrix != c.matrix || m.range != c.range || m.depth != 8) continue;
            for (unsigned width : {1u, 3u, 6u}) {
                SCOPED_TRACE(Describe(m, width) + " Y " + std::to_string(c.y));
                std::vector<uint8_t> src(width * 4);
                for (unsigned x = 0; x < width; ++x) PutSource(m.op, &src[x * 4], c.y, c.cb, c.cr, 255);
                const std::vector<uint8_t> dst = ConvertLine(m, src);
                for (unsigned x = 0; x < width; ++x) ExpectPixel(m, dst, x, c.rgb, 255);
            }
        }
    }
}

// Depth 16 words of BT.601 Studio, a lone last pixel included.
TEST(Yuv444ToRgb, Depth16Words) {
    struct Case {
        int y, cb, cr, a;
        Rgb rgb;
        int alpha;
    };
    const Case kCases[] = {{235, 128, 128, 255, {30144, 30144, 30144}, 32640},
                           {255, 255, 255, 0, {32768, 15886, 32768}, 0}};
    for (const Case& c : kCases) {
        for (const KernelMember& m : Members444()) {
            if (m.matrix != Matrix::Bt601 || m.range != Range::Studio || m.depth != 16) continue;
            for (unsigned width : {1u, 3u, 5u}) {
                SCOPED_TRACE(Describe(m, width) + " Y " + std::to_string(c.y));
                std::vector<uint8_t> src(width * 4);
                for (unsigned x = 0; x < width; ++x) PutSource(m.op, &src[x * 4], c.y, c.cb, c.cr, c.a);
                const std::vector<uint8_t> dst = ConvertLine(m, src);
                for (unsigned x = 0; x < width; ++x) ExpectPixel(m, dst, x, c.rgb, c.alpha);
            }
        }
    }
}

// Alpha is A (Depth 8) or A x 128 (Depth 16) whatever Y, Cb and Cr are.
TEST(Yuv444ToRgb, AlphaIsTheSourceAlpha) {
    std::mt19937 rng(7);
    const unsigned width = 7;
    for (int a : {0, 1, 128, 255}) {
        for (const KernelMember& m : Members444()) {
            SCOPED_TRACE(Describe(m, width) + " A " + std::to_string(a));
            std::vector<uint8_t> src(width * 4);
            FillRandomBytes(rng, src);
            for (unsigned x = 0; x < width; ++x) src[x * 4 + (m.op == KernelOp::VuyaToRgb ? 3 : 0)] = uint8_t(a);
            const std::vector<uint8_t> dst = ConvertLine(m, src);
            for (unsigned x = 0; x < width; ++x)
                ASSERT_EQ(OutputPixel(m, dst.data(), x).a, m.depth == 8 ? a : a * 128) << "pixel " << x;
        }
    }
}

// The two operations give the same output for the same Y, Cb, Cr and A.
TEST(Yuv444ToRgb, VuyaAndAyuvAgree) {
    std::mt19937 rng(9);
    for (const KernelMember& vuya : MembersOf(KernelOp::VuyaToRgb)) {
        const KernelMember& ayuv =
            FindMember(KernelOp::AyuvToRgb, vuya.order, vuya.depth, vuya.range, vuya.isa, vuya.matrix);
        for (unsigned width : {1u, 2u, 3u, 5u, 6u, 7u, 12u, 17u}) {
            SCOPED_TRACE(Describe(vuya, width));
            std::vector<uint8_t> a(width * 4), b(width * 4);
            FillRandomBytes(rng, a);
            for (unsigned i = 0; i < width * 4; ++i) b[i] = a[(i & ~3u) + 3 - (i & 3u)];  // reversed pixel bytes
            ASSERT_TRUE(ConvertLine(vuya, a) == ConvertLine(ayuv, b));
        }
    }
}

// Every member equals the model at every width from 1 to 41 (and a few
// longer lines) in every layout, gaps and guards untouched, MMX state
// released; the SSE2 twin writes the same bytes as the MMX member.
TEST(Yuv444ToRgb, MmxAndSse2EqualTheModelAtEveryWidthAndLayout) {
    std::vector<unsigned> widths;
    for (unsigned w = 1; w <= 41; ++w) widths.push_back(w);
    widths.insert(widths.end(), {64, 67, 130});
    ExpectTwinsEqualTheModel(Members444(), widths);
}

// All-0 and all-255 sources.
TEST(Yuv444ToRgb, ExtremeSourcesEqualTheModel) {
    for (const KernelMember& m : Members444()) {
        for (uint8_t fill : {uint8_t(0), uint8_t(255)}) {
            for (unsigned width : {1u, 2u, 3u, 4u, 7u, 9u}) {
                SCOPED_TRACE(Describe(m, width) + " bytes " + std::to_string(fill));
                const std::vector<uint8_t> src(width * 4, fill);
                const std::vector<uint8_t> dst = ConvertLine(m, src);
                std::vector<uint8_t> want(dst.size());
                ModelLine(m, src.data(), nullptr, 0, width, want.data());
                ASSERT_TRUE(dst == want) << FirstDifference(dst, want);
            }
        }
    }
}

// Every Y, Cb and Cr through the Bgra members of both operations, both
// depths and instruction sets: 256 lines of every Cb, Cr pair per matrix and
// range, with alpha varying along the line.
TEST(Yuv444ToRgb, EveryYCbCrEqualsTheModel) {
    const unsigned width = 65536;
    std::vector<uint8_t> vuya(width * 4), ayuv(width * 4), want8(width * 4), want16(width * 8), got(width * 8);
    for (Matrix matrix : {Matrix::Bt601, Matrix::Bt709}) {
        for (Range range : {Range::Studio, Range::Full}) {
            std::vector<const KernelMember*> members;
            for (const KernelMember& m : Members444())
                if (m.matrix == matrix && m.range == range && m.order == Order::Bgra) members.push_back(&m);
            ASSERT_EQ(members.size(), 8u);
            const ModelCoefs& c = ModelCoefsFor(matrix, range);
            for (int y = 0; y < 256; ++y) {
                for (unsigned i = 0; i < width; ++i) {
                    const int cb = static_cast<int>(i >> 8), cr = static_cast<int>(i & 0xFF), a = (i * 7 + y) & 0xFF;
                    PutSource(KernelOp::VuyaToRgb, &vuya[i * 4], y, cb, cr, a);
                    PutSource(KernelOp::AyuvToRgb, &ayuv[i * 4], y, cb, cr, a);
                    const ModelRgbV v = ModelInverseV(c, range, y, cb, cr);
                    const int out8[4] = {ModelOut8(range, v.b), ModelOut8(range, v.g), ModelOut8(range, v.r), a};
                    const int out16[4] = {ModelOut16(range, v.b), ModelOut16(range, v.g), ModelOut16(range, v.r),
                                          a * 128};
                    for (int ch = 0; ch < 4; ++ch) {
                        ModelStoreChannel(want8.data(), 8, static_cast<int>(i), ch, out8[ch]);
                        ModelStoreChannel(want16.data(), 16, static_cast<int>(i), ch, out16[ch]);
                    }
                }
                for (const KernelMember* m : members) {
                    const uint8_t* src = m->op == KernelOp::VuyaToRgb ? vuya.data() : ayuv.data();
                    ASSERT_EQ(m->fn(src, got.data(), width, 1, 0, 0), 0);
                    const std::vector<uint8_t>& want = m->depth == 8 ? want8 : want16;
                    ASSERT_EQ(0, std::memcmp(got.data(), want.data(), want.size())) << m->name << " Y " << y;
                }
            }
        }
    }
}

// Depth 8 is Depth 16 >> 7 for every channel of every pixel (colours capped at 255).
TEST(Yuv444ToRgb, Depth8IsDepth16ShiftedDown) {
    std::mt19937 rng(11);
    const unsigned width = 131;
    for (const KernelMember& m8 : Members444()) {
        if (m8.depth != 8) continue;
        const KernelMember& m16 = FindMember(m8.op, m8.order, 16, m8.range, m8.isa, m8.matrix);
        SCOPED_TRACE(m8.name);
        std::vector<uint8_t> src(width * 4);
        FillRandomBytes(rng, src);
        ASSERT_NO_FATAL_FAILURE(
            ExpectDepth8IsDepth16ShiftedDown(m8, ConvertLine(m8, src), m16, ConvertLine(m16, src), true));
    }
}

// Source and destination each end at the end of readable memory: nothing
// past the last pixel is read or written, whatever steps end the line.
TEST(Yuv444ToRgb, PlanesEndingAtThePageEnd) {
    std::mt19937 rng(13);
    for (const KernelMember& m : Members444()) {
        for (unsigned width : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 38u, 41u}) {
            for (unsigned lines : {1u, 3u}) {
                SCOPED_TRACE(Describe(m, width, lines));
                ASSERT_NO_FATAL_FAILURE(ExpectPlanesEndingAtThePageEndEqualTheModel(m, width, lines, rng));
            }
        }
    }
}

// A walk from the last line upwards (negative skips) converts every line as
// the top-down walk does.
TEST(Yuv444ToRgb, BottomUpWalkGivesTheTopDownLines) {
    std::mt19937 rng(17);
    for (const KernelMember& m : Members444()) {
        SCOPED_TRACE(m.name);
        ASSERT_NO_FATAL_FAILURE(ExpectBottomUpWalkGivesTheTopDownLines(m, 7, 5, rng));
    }
}

}  // namespace
