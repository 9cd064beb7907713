// RgbToVuya and RgbToAyuv: every member against the scalar model, the MMX and
// SSE2 twins against each other, and the memory rules (rejected sizes, page
// ends, skips in both directions, canaries around every destination line).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "kernel_catalog.h"
#include "scalar_model.h"
#include "x87_state.h"

namespace {

constexpr uint8_t kCanary = 0xA5;
constexpr size_t kGuard = 32;

std::vector<KernelMember> Members444() {
    std::vector<KernelMember> all = MembersOf(KernelOp::RgbToVuya);
    for (const KernelMember& m : MembersOf(KernelOp::RgbToAyuv)) all.push_back(m);
    return all;
}

std::string Describe(const KernelMember& m, unsigned width, unsigned lines = 1) {
    return m.name + " width " + std::to_string(width) + " lines " + std::to_string(lines);
}

int SrcPixelBytes(const KernelMember& m) { return m.depth / 2; }

// Y, Cb, Cr and A of one pixel as the scalar model computes them.
struct Yuva {
    int y, cb, cr, a;
};

Yuva ModelPixel(const KernelMember& m, const uint8_t* line, int x) {
    const ModelPositions p = ModelPositionsOf(m.order);
    auto work = [&](int pos) {
        const int c = ModelLoadChannel(line, m.depth, x, pos);
        return m.depth == 8 ? c : ModelReduce16(c);
    };
    const int r = work(p.r), g = work(p.g), b = work(p.b);
    const ModelCoefs& c = ModelCoefsFor(m.matrix, m.range);
    return {ModelY(c, r, g, b), ModelCb444(c, r, g, b), ModelCr444(c, r, g, b), work(p.a)};
}

// The four bytes of a pixel in the operation's order.
void PutPixel(KernelOp op, const Yuva& v, uint8_t* out) {
    const int vuya[4] = {v.cr, v.cb, v.y, v.a};
    const int ayuv[4] = {v.a, v.y, v.cb, v.cr};
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(op == KernelOp::RgbToVuya ? vuya[i] : ayuv[i]);
}

Yuva GetPixel(KernelOp op, const uint8_t* in) {
    if (op == KernelOp::RgbToVuya) return {in[2], in[1], in[0], in[3]};
    return {in[1], in[2], in[3], in[0]};
}

// One RGB pixel of either depth at its place in the member's order; the
// 16-bit channels are the given words.
void PutRgb(const KernelMember& m, uint8_t* line, int x, int r, int g, int b, int a) {
    const ModelPositions p = ModelPositionsOf(m.order);
    ModelStoreChannel(line, m.depth, x, p.r, r);
    ModelStoreChannel(line, m.depth, x, p.g, g);
    ModelStoreChannel(line, m.depth, x, p.b, b);
    ModelStoreChannel(line, m.depth, x, p.a, a);
}

// Channel values with the extremes well represented; 16-bit values include
// the over-range words and values whose low 7 bits are not zero.
int RandomChannel(std::mt19937& rng, int depth) {
    const unsigned pick = rng() % 8;
    if (depth == 8) {
        static const int kEdges[] = {0, 1, 16, 235, 254, 255};
        return pick < 6 ? kEdges[pick] : static_cast<int>(rng() % 256);
    }
    static const int kEdges[] = {0, 0x7F, 0x7F7F, 0x7F80, 0x8000, 0xFFFF};
    return pick < 6 ? kEdges[pick] : static_cast<int>(rng() % 65536);
}

void FillRandom(std::mt19937& rng, int depth, uint8_t* p, size_t bytes) {
    if (depth == 8) {
        for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(RandomChannel(rng, 8));
    } else {
        for (size_t i = 0; i + 1 < bytes; i += 2) {
            const int w = RandomChannel(rng, 16);
            p[i] = static_cast<uint8_t>(w);
            p[i + 1] = static_cast<uint8_t>(w >> 8);
        }
    }
}

// The model's output line.
void ModelLine(const KernelMember& m, const uint8_t* src, unsigned width, uint8_t* dst) {
    for (unsigned x = 0; x < width; ++x) PutPixel(m.op, ModelPixel(m, src, x), dst + 4 * x);
}

// A plane of lines in memory: line i starts at start + i * stride; stride is
// the line's bytes plus the skip and may be negative (bottom-up). Guard bytes
// around it and the gap bytes between lines hold the canary or random bytes.
struct Plane {
    std::vector<uint8_t> mem;
    size_t start;
    int lineBytes;
    int skip;

    Plane(int lineBytes_, unsigned lines, int skip_) : lineBytes(lineBytes_), skip(skip_) {
        const int stride = lineBytes + skip;
        const size_t span = static_cast<size_t>(std::abs(stride)) * (lines - 1) + lineBytes;
        mem.assign(span + 2 * kGuard, kCanary);
        start = kGuard + (stride < 0 ? static_cast<size_t>(-stride) * (lines - 1) : 0);
    }
    uint8_t* Line(unsigned i) { return mem.data() + start + static_cast<ptrdiff_t>(i) * (lineBytes + skip); }
};

// How a case lays out its lines: the skip of a plane from its line bytes.
enum class Walk { Packed, Gap, OddGap, BottomUp };
int SkipFor(Walk w, int lineBytes) {
    switch (w) {
        case Walk::Packed: return 0;
        case Walk::Gap: return 12;                       // gap bytes between lines
        case Walk::OddGap: return 5;                     // and lines at odd addresses
        case Walk::BottomUp: return -2 * lineBytes - 8;  // back over this line, a gap and the previous line
    }
    return 0;
}
const char* WalkName(Walk w) {
    switch (w) {
        case Walk::Packed: return "packed";
        case Walk::Gap: return "gap";
        case Walk::OddGap: return "odd gap";
        case Walk::BottomUp: return "bottom-up";
    }
    return "?";
}

struct LayoutCase {
    unsigned lines;
    Walk src, dst;
};
const LayoutCase kLayouts[] = {
    {1, Walk::Packed, Walk::Packed},   {3, Walk::Packed, Walk::Packed}, {3, Walk::Gap, Walk::Gap},
    {3, Walk::OddGap, Walk::OddGap},   {4, Walk::BottomUp, Walk::Gap},  {3, Walk::Gap, Walk::BottomUp},
    {2, Walk::BottomUp, Walk::BottomUp},
};

// Runs a member on a random source laid out as the case says; returns the
// whole destination memory (guards and gaps included) and checks it against
// the model's lines written over canary bytes.
std::vector<uint8_t> RunAgainstModel(const KernelMember& m, unsigned width, const LayoutCase& lc, uint32_t seed) {
    std::mt19937 rng(seed);
    const int srcLine = static_cast<int>(width) * SrcPixelBytes(m), dstLine = static_cast<int>(width) * 4;
    Plane src(srcLine, lc.lines, SkipFor(lc.src, srcLine));
    FillRandom(rng, m.depth, src.mem.data(), src.mem.size());
    Plane dst(dstLine, lc.lines, SkipFor(lc.dst, dstLine));
    Plane expected = dst;
    for (unsigned i = 0; i < lc.lines; ++i) ModelLine(m, src.Line(i), width, expected.Line(i));

    const int result = m.fn(src.Line(0), dst.Line(0), width, lc.lines, src.skip, dst.skip);
    const unsigned tag = X87TagWord();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(tag, 0xFFFFu) << "MMX state left behind (no emms)";
    EXPECT_TRUE(dst.mem == expected.mem);
    if (dst.mem != expected.mem) {
        for (size_t i = 0; i < dst.mem.size(); ++i) {
            if (dst.mem[i] != expected.mem[i]) {
                ADD_FAILURE() << "first difference at byte " << static_cast<long>(i) - static_cast<long>(dst.start)
                              << " from the first line: got " << int(dst.mem[i]) << ", want "
                              << int(expected.mem[i]);
                break;
            }
        }
    }
    return dst.mem;
}

// Every member equals the model at every width from 1 to 41 and every layout,
// and the SSE2 twin writes the same bytes as the MMX member.
TEST(RgbTo444, MmxAndSse2EqualTheModelAtEveryWidthAndLayout) {
    uint32_t seed = 1;
    for (const KernelMember& mmx : Members444()) {
        if (mmx.isa != Isa::Mmx) continue;
        const KernelMember& sse2 = Twin(mmx, Isa::Sse2);
        for (unsigned width = 1; width <= 41; ++width) {
            for (const LayoutCase& lc : kLayouts) {
                SCOPED_TRACE(Describe(mmx, width, lc.lines) + " source " + WalkName(lc.src) + ", destination " +
                             WalkName(lc.dst));
                const std::vector<uint8_t> a = RunAgainstModel(mmx, width, lc, seed);
                const std::vector<uint8_t> b = RunAgainstModel(sse2, width, lc, seed);
                ++seed;
                ASSERT_TRUE(a == b) << "Mmx and Sse2 differ";
                if (HasFailure()) return;
            }
        }
    }
}

// Pixel cases: worked example and edge values of the colour arithmetic.
struct PixelCase {
    Matrix matrix;
    Range range;
    int r, g, b, a;
    int y, cb, cr;
};
const PixelCase kPixelCases[] = {
    {Matrix::Bt601, Range::Studio, 200, 100, 50, 9, 124, 85, 183},
    {Matrix::Bt601, Range::Full, 200, 100, 50, 9, 123, 91, 175},
    {Matrix::Bt601, Range::Studio, 16, 16, 16, 255, 16, 128, 128},
    {Matrix::Bt601, Range::Studio, 235, 235, 235, 0, 235, 128, 128},
    {Matrix::Bt601, Range::Studio, 255, 255, 255, 128, 255, 128, 128},
    {Matrix::Bt601, Range::Studio, 235, 16, 16, 1, 81, 90, 240},
    {Matrix::Bt601, Range::Studio, 255, 0, 0, 254, 76, 84, 255},  // Cr limited from 258
    {Matrix::Bt601, Range::Full, 0, 0, 0, 255, 16, 128, 128},
    {Matrix::Bt601, Range::Full, 255, 255, 255, 7, 235, 128, 128},
    {Matrix::Bt601, Range::Full, 255, 0, 0, 200, 81, 90, 240},
    {Matrix::Bt709, Range::Full, 255, 0, 0, 33, 63, 102, 240},
};

// Each case pixel at every place of a line of 7 (a 4-, a 2- and a 1-pixel
// step on SSE2; three 2-pixel steps and a 1-pixel step on MMX), among random
// neighbours, in every order, depth (16-bit words = value x 128) and op.
TEST(RgbTo444, WorkedExampleAndEdgeValuesAtEveryPlace) {
    std::mt19937 rng(7);
    const unsigned width = 7;
    for (const PixelCase& pc : kPixelCases) {
        for (const KernelMember& m : Members444()) {
            if (m.matrix != pc.matrix || m.range != pc.range) continue;
            const int scale = m.depth == 8 ? 1 : 128;
            for (unsigned place = 0; place < width; ++place) {
                SCOPED_TRACE(Describe(m, width) + " place " + std::to_string(place) + " rgb " +
                             std::to_string(pc.r) + "," + std::to_string(pc.g) + "," + std::to_string(pc.b));
                std::vector<uint8_t> src(width * SrcPixelBytes(m));
                FillRandom(rng, m.depth, src.data(), src.size());
                PutRgb(m, src.data(), place, pc.r * scale, pc.g * scale, pc.b * scale, pc.a * scale);
                std::vector<uint8_t> dst(width * 4, kCanary);
                ASSERT_EQ(m.fn(src.data(), dst.data(), width, 1, 0, 0), 0);
                const Yuva got = GetPixel(m.op, &dst[place * 4]);
                EXPECT_EQ(got.y, pc.y);
                EXPECT_EQ(got.cb, pc.cb);
                EXPECT_EQ(got.cr, pc.cr);
                EXPECT_EQ(got.a, pc.a);
                if (HasFailure()) return;
            }
        }
    }
}

// The worked example's bytes as the two operations store them.
TEST(RgbTo444, WorkedExampleBytesInBothOrders) {
    const uint8_t kVuya[4] = {183, 85, 124, 9};
    const uint8_t kAyuv[4] = {9, 124, 85, 183};
    for (const KernelMember& m : Members444()) {
        if (m.matrix != Matrix::Bt601 || m.range != Range::Studio) continue;
        SCOPED_TRACE(m.name);
        const int scale = m.depth == 8 ? 1 : 128;
        uint8_t src[8];
        PutRgb(m, src, 0, 200 * scale, 100 * scale, 50 * scale, 9 * scale);
        uint8_t dst[4];
        ASSERT_EQ(m.fn(src, dst, 1, 1, 0, 0), 0);
        EXPECT_EQ(0, std::memcmp(dst, m.op == KernelOp::RgbToVuya ? kVuya : kAyuv, 4));
    }
}

// Every grey level gives Cb = Cr = 128 in both matrices and ranges.
TEST(RgbTo444, GreyHasNeutralChroma) {
    const unsigned width = 256;
    for (const KernelMember& m : Members444()) {
        SCOPED_TRACE(m.name);
        const int scale = m.depth == 8 ? 1 : 128;
        std::vector<uint8_t> src(width * SrcPixelBytes(m));
        for (unsigned x = 0; x < width; ++x) PutRgb(m, src.data(), x, x * scale, x * scale, x * scale, 255 * scale);
        std::vector<uint8_t> dst(width * 4);
        ASSERT_EQ(m.fn(src.data(), dst.data(), width, 1, 0, 0), 0);
        const ModelCoefs& c = ModelCoefsFor(m.matrix, m.range);
        for (unsigned x = 0; x < width; ++x) {
            const Yuva v = GetPixel(m.op, &dst[x * 4]);
            ASSERT_EQ(v.cb, 128) << "level " << x;
            ASSERT_EQ(v.cr, 128) << "level " << x;
            ASSERT_EQ(v.y, ModelY(c, x, x, x)) << "level " << x;
        }
    }
}

// Alpha is copied (8-bit) or reduced (16-bit) and nothing else, whatever the
// colour and wherever the pixel sits within a step.
struct AlphaCase {
    int depth, in, out;
};
const AlphaCase kAlphaCases[] = {
    {8, 0, 0},        {8, 1, 1},           {8, 254, 254},       {8, 255, 255},      {16, 0x7F80, 255},
    {16, 0x8000, 255}, {16, 0xFFFF, 255}, {16, 0x4000, 128}, {16, 0x7F7F, 254}, {16, 0, 0},
};

TEST(RgbTo444, AlphaPassesThroughAtEveryPlace) {
    std::mt19937 rng(11);
    const unsigned width = 7;
    for (const AlphaCase& ac : kAlphaCases) {
        for (const KernelMember& m : Members444()) {
            if (m.depth != ac.depth) continue;
            SCOPED_TRACE(Describe(m, width) + " alpha " + std::to_string(ac.in));
            std::vector<uint8_t> src(width * SrcPixelBytes(m));
            FillRandom(rng, m.depth, src.data(), src.size());
            for (unsigned x = 0; x < width; ++x)
                ModelStoreChannel(src.data(), m.depth, x, ModelPositionsOf(m.order).a, ac.in);
            std::vector<uint8_t> dst(width * 4), expected(width * 4);
            ASSERT_EQ(m.fn(src.data(), dst.data(), width, 1, 0, 0), 0);
            ModelLine(m, src.data(), width, expected.data());
            for (unsigned x = 0; x < width; ++x) ASSERT_EQ(GetPixel(m.op, &dst[x * 4]).a, ac.out) << "pixel " << x;
            ASSERT_TRUE(dst == expected);
        }
    }
}

// A 16-bit member writes what the 8-bit member writes for the reduced pixels.
TEST(RgbTo444, Depth16EqualsDepth8OnReducedPixels) {
    std::mt19937 rng(13);
    for (const KernelMember& m16 : Members444()) {
        if (m16.depth != 16) continue;
        const KernelMember& m8 = FindMember(m16.op, m16.order, 8, m16.range, m16.isa, m16.matrix);
        for (unsigned width : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 11u, 16u, 19u}) {
            SCOPED_TRACE(Describe(m16, width));
            std::vector<uint8_t> src16(width * 8), src8(width * 4);
            for (unsigned x = 0; x < width; ++x) {
                for (int i = 0; i < 4; ++i) {
                    // Half the channels are exact multiples of 128, the rest carry low bits or lie above 0x7F80.
                    const int v = static_cast<int>(rng() % 256);
                    const int word = rng() % 2 ? v * 128 : RandomChannel(rng, 16);
                    ModelStoreChannel(src16.data(), 16, x, i, word);
                    ModelStoreChannel(src8.data(), 8, x, i, ModelReduce16(word));
                }
            }
            std::vector<uint8_t> out16(width * 4, 1), out8(width * 4, 2);
            ASSERT_EQ(m16.fn(src16.data(), out16.data(), width, 1, 0, 0), 0);
            ASSERT_EQ(m8.fn(src8.data(), out8.data(), width, 1, 0, 0), 0);
            ASSERT_TRUE(out16 == out8);
        }
    }
}

// RgbToVuya and RgbToAyuv write the same four values per pixel, reversed.
TEST(RgbTo444, VuyaIsAyuvReversed) {
    std::mt19937 rng(17);
    for (const KernelMember& vuya : MembersOf(KernelOp::RgbToVuya)) {
        const KernelMember& ayuv = FindMember(KernelOp::RgbToAyuv, vuya.order, vuya.depth, vuya.range, vuya.isa,
                                              vuya.matrix);
        for (unsigned width : {1u, 2u, 3u, 5u, 6u, 7u, 12u, 17u}) {
            SCOPED_TRACE(Describe(vuya, width));
            std::vector<uint8_t> src(width * SrcPixelBytes(vuya));
            FillRandom(rng, vuya.depth, src.data(), src.size());
            std::vector<uint8_t> a(width * 4), b(width * 4);
            ASSERT_EQ(vuya.fn(src.data(), a.data(), width, 1, 0, 0), 0);
            ASSERT_EQ(ayuv.fn(src.data(), b.data(), width, 1, 0, 0), 0);
            for (unsigned i = 0; i < width * 4; ++i) ASSERT_EQ(a[i], b[(i & ~3u) + 3 - (i & 3u)]) << "byte " << i;
        }
    }
}

// Y is the luma of RgbToYuy2 for the same pixel: the model's Y, and, where
// the RgbToYuy2 member of the same choices converts, its Y bytes.
TEST(RgbTo444, LumaEqualsRgbToYuy2) {
    std::mt19937 rng(19);
    bool compared = false;
    for (const KernelMember& m : Members444()) {
        const KernelMember& yuy2 = FindMember(KernelOp::RgbToYuy2, m.order, m.depth, m.range, m.isa, m.matrix);
        for (unsigned width : {2u, 4u, 6u, 10u, 16u}) {
            SCOPED_TRACE(Describe(m, width));
            std::vector<uint8_t> src(width * SrcPixelBytes(m));
            FillRandom(rng, m.depth, src.data(), src.size());
            std::vector<uint8_t> out(width * 4), packed(width * 2);
            ASSERT_EQ(m.fn(src.data(), out.data(), width, 1, 0, 0), 0);
            const bool yuy2Converts = yuy2.fn(src.data(), packed.data(), width, 1, 0, 0) == 0;
            compared = compared || yuy2Converts;
            for (unsigned x = 0; x < width; ++x) {
                const int y = GetPixel(m.op, &out[x * 4]).y;
                ASSERT_EQ(y, ModelPixel(m, src.data(), x).y) << "pixel " << x;
                if (yuy2Converts) {
                    ASSERT_EQ(y, packed[x * 2]) << "pixel " << x << " against " << yuy2.name;
                }
            }
        }
    }
    if (!compared) std::printf("note: no RgbToYuy2 member converts yet; luma checked against the model only\n");
}

// Sources whose last line ends at the last readable byte, and destinations
// whose last line does: no member reads or writes a byte too far.
TEST(RgbTo444, NoAccessPastThePageEnd) {
    std::mt19937 rng(23);
    for (const KernelMember& m : Members444()) {
        for (unsigned width : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 13u}) {
            for (bool bottomUp : {false, true}) {
                const unsigned lines = 2;
                SCOPED_TRACE(Describe(m, width, lines) + (bottomUp ? " bottom-up" : " top-down"));
                const int srcLine = static_cast<int>(width) * SrcPixelBytes(m), dstLine = static_cast<int>(width) * 4;
                PageEndBuffer src(srcLine * lines), dst(dstLine * lines);
                ASSERT_TRUE(src.ok() && dst.ok());
                FillRandom(rng, m.depth, src.data(), src.size());
                // Bottom-up: the first line converted is the one that ends at the page end.
                const uint8_t* first = src.data() + (bottomUp ? srcLine : 0);
                const int srcSkip = bottomUp ? -2 * srcLine : 0;
                ASSERT_EQ(m.fn(first, dst.data(), width, lines, srcSkip, 0), 0);
                std::vector<uint8_t> expected(dstLine);
                for (unsigned i = 0; i < lines; ++i) {
                    ModelLine(m, first + static_cast<ptrdiff_t>(i) * (srcLine + srcSkip), width, expected.data());
                    ASSERT_EQ(0, std::memcmp(expected.data(), dst.data() + i * dstLine, dstLine)) << "line " << i;
                }
            }
        }
    }
}

}  // namespace
