// Yuy2ToRgb and Yuy2KeyToRgb: the worked values, alpha and key scales, every
// member against the scalar model with its MMX and SSE2 twins byte-identical,
// the memory rules (rejected sizes, page ends, skips both ways), and the
// round trip through RgbToYuy2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

std::vector<KernelMember> Members422() { return MembersOfOps({KernelOp::Yuy2ToRgb, KernelOp::Yuy2KeyToRgb}); }

// The BT.601 value table at both depths and ranges, in every order, both
// operations, both instruction sets; width 6 puts the pair in a 4-pixel step
// and in the lone pair of the SSE2 members.
TEST(Yuy2ToRgb, Bt601ValueTable) {
    for (const Bt601Example& e : Bt601Examples()) {
        for (const KernelMember& m : Members422()) {
            if (m.matrix != Matrix::Bt601) continue;
            SCOPED_TRACE(m.name + " Y " + std::to_string(e.y) + " Cb " + std::to_string(e.cb) + " Cr " +
                         std::to_string(e.cr));
            std::vector<uint8_t> src;
            for (int pair = 0; pair < 3; ++pair)
                src.insert(src.end(), {uint8_t(e.y), uint8_t(e.cb), uint8_t(e.y), uint8_t(e.cr)});
            const std::vector<uint8_t> dst = ConvertLine(m, src);
            for (unsigned x = 0; x < 6; ++x) ExpectColour(m, dst, x, ExampleFor(e, m.range, m.depth));
            if (HasFailure()) return;
        }
    }
}

// Worked values of the other matrix, and of single pixels of a pair whose
// other pixel differs, at Depth 8.
TEST(Yuy2ToRgb, Bt709ValuesAtDepth8) {
    const Depth8Example kCases[] = {
        {Matrix::Bt709, Range::Studio, 81, 90, 240, {12, 37, 253}},
        {Matrix::Bt709, Range::Full, 81, 90, 240, {0, 24, 255}},
        {Matrix::Bt709, Range::Studio, 145, 54, 34, {11, 202, 0}},
    };
    for (const Depth8Example& c : kCases) {
        for (const KernelMember& m : Members422()) {
            if (m.matrix != c.matrix || m.range != c.range || m.depth != 8) continue;
            SCOPED_TRACE(m.name + " Y " + std::to_string(c.y));
            // The pixel as Y0 of one pair and Y1 of the next, beside a black pixel.
            const std::vector<uint8_t> src = {uint8_t(c.y), uint8_t(c.cb), 16, uint8_t(c.cr),
                                              16, uint8_t(c.cb), uint8_t(c.y), uint8_t(c.cr)};
            const std::vector<uint8_t> dst = ConvertLine(m, src);
            ExpectColour(m, dst, 0, c.rgb);
            ExpectColour(m, dst, 3, c.rgb);
        }
    }
}

// The two pixels of a pair share its chroma, and nothing is taken from the
// neighbouring pairs: the pair Y0 16, Cb 128, Y1 235, Cr 128 gives black and
// white wherever it stands among random pairs.
TEST(Yuy2ToRgb, PixelsOfAPairShareItsChromaAndNothingElse) {
    std::mt19937 rng(3);
    const unsigned width = 10;
    for (const KernelMember& m : Members422()) {
        if (m.matrix != Matrix::Bt601 || m.range != Range::Studio || m.depth != 8) continue;
        for (unsigned pair = 0; pair < width / 2; ++pair) {
            SCOPED_TRACE(Describe(m, width) + " pair " + std::to_string(pair));
            std::vector<uint8_t> src(width * 2);
            FillRandomBytes(rng, src);
            std::memcpy(&src[pair * 4], "\x10\x80\xEB\x80", 4);
            const std::vector<uint8_t> dst = ConvertLine(m, src);
            ExpectColour(m, dst, 2 * pair, {16, 16, 16});
            ExpectColour(m, dst, 2 * pair + 1, {235, 235, 235});
        }
    }
}

// Only the low byte of the alpha argument counts; Depth 16 stores it x 128.
TEST(Yuy2ToRgb, AlphaArgumentLowByte) {
    struct Case {
        int alpha, out8, out16;
    };
    const Case kCases[] = {{0x1C3, 0xC3, 0xC3 * 128}, {0, 0, 0},         {255, 255, 32640},
                           {-1, 255, 32640},         {0x7FFFFF80, 128, 16384}, {1, 1, 128}};
    std::mt19937 rng(5);
    for (const Case& c : kCases) {
        for (const KernelMember& m : MembersOf(KernelOp::Yuy2ToRgb)) {
            for (unsigned width : {2u, 4u, 6u}) {
                SCOPED_TRACE(Describe(m, width) + " alpha " + std::to_string(c.alpha));
                std::vector<uint8_t> src(width * 2);
                FillRandomBytes(rng, src);
                const std::vector<uint8_t> dst = ConvertLine(m, src, c.alpha);
                for (unsigned x = 0; x < width; ++x)
                    ASSERT_EQ(OutputPixel(m, dst.data(), x).a, m.depth == 8 ? c.out8 : c.out16) << "pixel " << x;
            }
        }
    }
}

// The key scale: Depth 8 min(255, (k * 4080) >> 16), Depth 16 (k * 8) mod 65536
// (no clamp), each key at every place of a line of 10 (SSE2: two 4-pixel
// steps and a lone pair).
TEST(Yuy2KeyToRgb, KeyToAlphaValues) {
    struct Case {
        int key, out8, out16;
    };
    const Case kCases[] = {{0, 0, 0},           {16, 0, 128},          {17, 1, 136},     {2048, 127, 16384},
                           {4095, 254, 32760},  {4096, 255, 32768},    {4097, 255, 32776}, {8192, 255, 0},
                           {65535, 255, 65528}};
    std::mt19937 rng(7);
    const unsigned width = 10;
    for (const KernelMember& m : MembersOf(KernelOp::Yuy2KeyToRgb)) {
        for (const Case& c : kCases) {
            for (unsigned place = 0; place < width; ++place) {
                SCOPED_TRACE(Describe(m, width) + " key " + std::to_string(c.key) + " at " + std::to_string(place));
                std::vector<int> keys(width);
                for (int& k : keys) k = RandomKey(rng);
                keys[place] = c.key;
                std::vector<uint8_t> src(width * 2);
                FillRandomBytes(rng, src);
                const std::vector<uint8_t> dst = ConvertLine(m, src, 255, KeyLine(keys));
                ASSERT_EQ(OutputPixel(m, dst.data(), place).a, m.depth == 8 ? c.out8 : c.out16);
            }
        }
    }
}

// Every key word 0..65535 in one line, through every member.
TEST(Yuy2KeyToRgb, EveryKeyWordEqualsTheModel) {
    const unsigned width = 65536;
    std::vector<int> keys(width);
    for (unsigned k = 0; k < width; ++k) keys[k] = static_cast<int>(k);
    const std::vector<uint8_t> keyLine = KeyLine(keys);
    std::mt19937 rng(9);
    std::vector<uint8_t> src(width * 2);
    FillRandomBytes(rng, src);
    for (const KernelMember& m : MembersOf(KernelOp::Yuy2KeyToRgb)) {
        SCOPED_TRACE(m.name);
        const std::vector<uint8_t> dst = ConvertLine(m, src, 0, keyLine);
        std::vector<uint8_t> want(dst.size());
        ModelLine(m, src.data(), keyLine.data(), 0, width, want.data());
        ASSERT_TRUE(dst == want) << FirstDifference(dst, want);
    }
}

// Every member equals the model at every even width from 2 to 42 (and a few
// longer lines) in every layout, gaps and guards untouched, MMX state
// released; the SSE2 twin writes the same bytes as the MMX member.
TEST(Yuy2ToRgb, MmxAndSse2EqualTheModelAtEveryWidthAndLayout) {
    std::vector<unsigned> widths;
    for (unsigned w = 2; w <= 42; w += 2) widths.push_back(w);
    widths.insert(widths.end(), {64, 66, 130});
    ExpectTwinsEqualTheModel(Members422(), widths);
}

// All-0 and all-255 sources with the extreme keys and alphas.
TEST(Yuy2ToRgb, ExtremeSourcesEqualTheModel) {
    for (const KernelMember& m : Members422()) {
        for (uint8_t fill : {uint8_t(0), uint8_t(255)}) {
            for (int keyOrAlpha : {0, 65535}) {
                for (unsigned width : {2u, 4u, 6u, 8u, 18u}) {
                    SCOPED_TRACE(Describe(m, width) + " bytes " + std::to_string(fill) + " key/alpha " +
                                 std::to_string(keyOrAlpha));
                    const std::vector<uint8_t> src(width * 2, fill);
                    const std::vector<uint8_t> keys = KeyLine(std::vector<int>(width, keyOrAlpha));
                    const std::vector<uint8_t> dst = ConvertLine(m, src, keyOrAlpha, keys);
                    std::vector<uint8_t> want(dst.size());
                    ModelLine(m, src.data(), keys.data(), keyOrAlpha, width, want.data());
                    ASSERT_TRUE(dst == want) << FirstDifference(dst, want);
                }
            }
        }
    }
}

// Depth 8 is min(255, Depth 16 >> 7) for every colour channel of every pixel.
TEST(Yuy2ToRgb, Depth8IsDepth16ShiftedDown) {
    std::mt19937 rng(11);
    const unsigned width = 256;
    for (const KernelMember& m8 : Members422()) {
        if (m8.depth != 8) continue;
        const KernelMember& m16 = FindMember(m8.op, m8.order, 16, m8.range, m8.isa, m8.matrix);
        SCOPED_TRACE(m8.name);
        std::vector<uint8_t> src(width * 2);
        FillRandomBytes(rng, src);
        std::memset(src.data(), 0, 16);
        std::memset(src.data() + 16, 255, 16);
        ASSERT_NO_FATAL_FAILURE(
            ExpectDepth8IsDepth16ShiftedDown(m8, ConvertLine(m8, src), m16, ConvertLine(m16, src), false));
    }
}

// Source, key plane and destination each end at the end of readable memory:
// nothing past the last pixel is read or written.
TEST(Yuy2ToRgb, PlanesEndingAtThePageEnd) {
    std::mt19937 rng(13);
    for (const KernelMember& m : Members422()) {
        for (unsigned width : {2u, 4u, 6u, 10u, 38u}) {
            for (unsigned lines : {1u, 3u}) {
                SCOPED_TRACE(Describe(m, width, lines));
                ASSERT_NO_FATAL_FAILURE(ExpectPlanesEndingAtThePageEndEqualTheModel(m, width, lines, rng));
            }
        }
    }
}

// A walk from the last line upwards (negative skips) converts the lines of the
// top-down walk, with the key plane walked along with the source.
TEST(Yuy2ToRgb, BottomUpWalkGivesTheTopDownLines) {
    std::mt19937 rng(17);
    for (const KernelMember& m : Members422()) {
        SCOPED_TRACE(m.name);
        ASSERT_NO_FATAL_FAILURE(ExpectBottomUpWalkGivesTheTopDownLines(m, 10, 5, rng));
    }
}

// ---- there and back -------------------------------------------------------

// Every pair of two equal pixels taken to YUY2 and back with the same matrix
// and range comes back within 1 of every channel for Studio RGB in 16..235,
// within 2 for Full RGB in 0..255. One line holds a pair for every (G, B) of
// one R.
struct RoundTrip {
    int lo, hi, tolerance;
};
RoundTrip RoundTripFor(Range r) { return r == Range::Studio ? RoundTrip{16, 235, 1} : RoundTrip{0, 255, 2}; }

// Every red level for the Bgra members; for the other orders, which differ
// only in where the channels lie, every 11th level and the top one.
std::vector<int> RedsFor(const KernelMember& back, const RoundTrip& rt) {
    std::vector<int> reds;
    const int step = back.order == Order::Bgra ? 1 : 11;
    for (int red = rt.lo; red <= rt.hi; red += step) reds.push_back(red);
    if (reds.back() != rt.hi) reds.push_back(rt.hi);
    return reds;
}

std::vector<uint8_t> EqualPairsOfOneRed(const KernelMember& back, int red, const RoundTrip& rt) {
    const int levels = rt.hi - rt.lo + 1;
    std::vector<uint8_t> rgb(static_cast<size_t>(levels) * levels * 8);
    const ModelPositions pos = ModelPositionsOf(back.order);
    uint8_t* px = rgb.data();
    for (int g = rt.lo; g <= rt.hi; ++g) {
        for (int b = rt.lo; b <= rt.hi; ++b, px += 8) {
            px[pos.r] = px[pos.r + 4] = static_cast<uint8_t>(red);
            px[pos.g] = px[pos.g + 4] = static_cast<uint8_t>(g);
            px[pos.b] = px[pos.b + 4] = static_cast<uint8_t>(b);
            px[pos.a] = px[pos.a + 4] = 255;
        }
    }
    return rgb;
}

// The YUY2 bytes of pairs of 8-bit pixels as the scalar model makes them.
std::vector<uint8_t> ModelRgbToYuy2(const KernelMember& back, const std::vector<uint8_t>& rgb) {
    const ModelCoefs& c = ModelCoefsFor(back.matrix, back.range);
    const ModelPositions pos = ModelPositionsOf(back.order);
    std::vector<uint8_t> out(rgb.size() / 2);
    for (size_t x = 0; x + 1 < rgb.size() / 4; x += 2) {
        const uint8_t* p0 = &rgb[4 * x];
        const uint8_t* p1 = p0 + 4;
        out[2 * x] = static_cast<uint8_t>(ModelY(c, p0[pos.r], p0[pos.g], p0[pos.b]));
        out[2 * x + 1] = static_cast<uint8_t>(
            ModelCb422(c, p0[pos.r] + p1[pos.r], p0[pos.g] + p1[pos.g], p0[pos.b] + p1[pos.b]));
        out[2 * x + 2] = static_cast<uint8_t>(ModelY(c, p1[pos.r], p1[pos.g], p1[pos.b]));
        out[2 * x + 3] = static_cast<uint8_t>(
            ModelCr422(c, p0[pos.r] + p1[pos.r], p0[pos.g] + p1[pos.g], p0[pos.b] + p1[pos.b]));
    }
    return out;
}

// Largest difference of a colour channel between the pixels and their round trip.
int WorstRoundTrip(const KernelMember& back, const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& yuy2) {
    const unsigned width = static_cast<unsigned>(rgb.size() / 4);
    std::vector<uint8_t> out(rgb.size());
    EXPECT_EQ(back.alphaFn(yuy2.data(), 255, out.data(), width, 1, 0, 0), 0);
    const ModelPositions pos = ModelPositionsOf(back.order);
    int worst = 0;
    for (size_t i = 0; i < rgb.size(); i += 4)
        for (int p : {pos.r, pos.g, pos.b}) worst = std::max(worst, std::abs(int(out[i + p]) - int(rgb[i + p])));
    return worst;
}

// Back through the Depth 8 Bgra Yuy2ToRgb members (the others equal them and
// the model), from the model's YUY2 bytes: a property of the arithmetic alone.
TEST(Yuy2ToRgb, RoundTripFromTheModelsYuy2) {
    for (const KernelMember& back : MembersOf(KernelOp::Yuy2ToRgb)) {
        if (back.depth != 8 || back.order != Order::Bgra || back.isa != Isa::Sse2) continue;
        SCOPED_TRACE(back.name);
        const RoundTrip rt = RoundTripFor(back.range);
        for (int red = rt.lo; red <= rt.hi; ++red) {
            const std::vector<uint8_t> rgb = EqualPairsOfOneRed(back, red, rt);
            ASSERT_LE(WorstRoundTrip(back, rgb, ModelRgbToYuy2(back, rgb)), rt.tolerance) << "red " << red;
        }
    }
}

// There and back through the real members: RgbToYuy2 and Yuy2ToRgb of the
// same matrix, range, order and instruction set.
TEST(Yuy2ToRgb, RoundTripThroughRgbToYuy2) {
    for (const KernelMember& back : MembersOf(KernelOp::Yuy2ToRgb)) {
        if (back.depth != 8) continue;
        const KernelMember& there =
            FindMember(KernelOp::RgbToYuy2, back.order, 8, back.range, back.isa, back.matrix);
        SCOPED_TRACE(there.name + " then " + back.name);
        const RoundTrip rt = RoundTripFor(back.range);
        for (int red : RedsFor(back, rt)) {
            const std::vector<uint8_t> rgb = EqualPairsOfOneRed(back, red, rt);
            const unsigned width = static_cast<unsigned>(rgb.size() / 4);
            std::vector<uint8_t> yuy2(width * 2);
            ASSERT_EQ(there.fn(rgb.data(), yuy2.data(), width, 1, 0, 0), 0);
            ASSERT_LE(WorstRoundTrip(back, rgb, yuy2), rt.tolerance) << "red " << red;
        }
    }
}

}  // namespace
