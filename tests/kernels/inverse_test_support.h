// Test equipment shared by the tests of the operations back to RGB
// (Yuy2ToRgb, Yuy2KeyToRgb, VuyaToRgb, AyuvToRgb): one call for all four
// signatures, the scalar model's line for each, planes laid out with gaps or
// bottom-up, random and extreme inputs, and the checks that every one of the
// operations must pass in the same way.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "kernel_catalog.h"
#include "scalar_model.h"
#include "x87_state.h"

namespace inverse_test {

inline bool Is422(KernelOp op) { return op == KernelOp::Yuy2ToRgb || op == KernelOp::Yuy2KeyToRgb; }
inline int SrcPixelBytes(KernelOp op) { return Is422(op) ? 2 : 4; }
inline int DstPixelBytes(const KernelMember& m) { return m.depth / 2; }

inline std::vector<KernelMember> MembersOfOps(std::initializer_list<KernelOp> ops) {
    std::vector<KernelMember> out;
    for (KernelOp op : ops)
        for (const KernelMember& m : MembersOf(op)) out.push_back(m);
    return out;
}

inline std::string Describe(const KernelMember& m, unsigned width, unsigned lines = 1) {
    return m.name + " width " + std::to_string(width) + " lines " + std::to_string(lines);
}

// One call, whatever the member's signature: alpha is used by Yuy2ToRgb,
// key by Yuy2KeyToRgb, and ignored by the others.
inline int Call(const KernelMember& m, const void* src, const void* key, int alpha, void* dst, unsigned width,
                unsigned lines, int srcSkip, int keySkip, int dstSkip) {
    switch (m.op) {
        case KernelOp::Yuy2ToRgb: return m.alphaFn(src, alpha, dst, width, lines, srcSkip, dstSkip);
        case KernelOp::Yuy2KeyToRgb: return m.keyInFn(src, key, dst, width, lines, srcSkip, keySkip, dstSkip);
        default: return m.fn(src, dst, width, lines, srcSkip, dstSkip);
    }
}

// Y, Cb, Cr and (4:4:4:4) A of pixel x of a source line.
struct SourcePixel {
    int y, cb, cr, a;
};
inline SourcePixel SourcePixelAt(KernelOp op, const uint8_t* line, unsigned x) {
    if (Is422(op)) {
        const uint8_t* pair = line + 4 * (x / 2);
        return {pair[2 * (x & 1)], pair[1], pair[3], 0};
    }
    const uint8_t* p = line + 4 * x;
    if (op == KernelOp::VuyaToRgb) return {p[2], p[1], p[0], p[3]};
    return {p[1], p[2], p[3], p[0]};
}

// The stored colour channels of the model for Y, Cb, Cr.
struct Rgb {
    int b, g, r;
};
inline Rgb ModelRgb(Matrix matrix, Range range, int depth, int y, int cb, int cr) {
    const ModelRgbV v = ModelInverseV(ModelCoefsFor(matrix, range), range, y, cb, cr);
    if (depth == 8) return {ModelOut8(range, v.b), ModelOut8(range, v.g), ModelOut8(range, v.r)};
    return {ModelOut16(range, v.b), ModelOut16(range, v.g), ModelOut16(range, v.r)};
}

inline int KeyAt(const uint8_t* keyLine, unsigned x) { return keyLine[2 * x] | (keyLine[2 * x + 1] << 8); }

// The bytes of a line of key words.
inline std::vector<uint8_t> KeyLine(const std::vector<int>& keys) {
    std::vector<uint8_t> out(keys.size() * 2);
    for (size_t i = 0; i < keys.size(); ++i) {
        out[2 * i] = static_cast<uint8_t>(keys[i]);
        out[2 * i + 1] = static_cast<uint8_t>(keys[i] >> 8);
    }
    return out;
}

// The stored alpha of the model for pixel x.
inline int ModelAlpha(const KernelMember& m, const SourcePixel& p, const uint8_t* keyLine, int alphaArg,
                      unsigned x) {
    switch (m.op) {
        case KernelOp::Yuy2ToRgb: return m.depth == 8 ? (alphaArg & 0xFF) : (alphaArg & 0xFF) * 128;
        case KernelOp::Yuy2KeyToRgb:
            return m.depth == 8 ? ModelKeyToAlpha8(KeyAt(keyLine, x)) : ModelKeyToAlpha16(KeyAt(keyLine, x));
        default: return m.depth == 8 ? p.a : p.a * 128;
    }
}

// The four channels of an output pixel, by channel.
struct Rgba {
    int b, g, r, a;
};
inline Rgba OutputPixel(const KernelMember& m, const uint8_t* dstLine, unsigned x) {
    const ModelPositions pos = ModelPositionsOf(m.order);
    return {ModelLoadChannel(dstLine, m.depth, x, pos.b), ModelLoadChannel(dstLine, m.depth, x, pos.g),
            ModelLoadChannel(dstLine, m.depth, x, pos.r), ModelLoadChannel(dstLine, m.depth, x, pos.a)};
}

// The colour channels of output pixel x are `want`.
inline void ExpectColour(const KernelMember& m, const std::vector<uint8_t>& dst, unsigned x, const Rgb& want) {
    const Rgba got = OutputPixel(m, dst.data(), x);
    EXPECT_EQ(got.b, want.b) << "B of pixel " << x;
    EXPECT_EQ(got.g, want.g) << "G of pixel " << x;
    EXPECT_EQ(got.r, want.r) << "R of pixel " << x;
}

// The model's output line.
inline void ModelLine(const KernelMember& m, const uint8_t* srcLine, const uint8_t* keyLine, int alphaArg,
                      unsigned width, uint8_t* dstLine) {
    const ModelPositions pos = ModelPositionsOf(m.order);
    for (unsigned x = 0; x < width; ++x) {
        const SourcePixel p = SourcePixelAt(m.op, srcLine, x);
        const Rgb c = ModelRgb(m.matrix, m.range, m.depth, p.y, p.cb, p.cr);
        ModelStoreChannel(dstLine, m.depth, static_cast<int>(x), pos.b, c.b);
        ModelStoreChannel(dstLine, m.depth, static_cast<int>(x), pos.g, c.g);
        ModelStoreChannel(dstLine, m.depth, static_cast<int>(x), pos.r, c.r);
        ModelStoreChannel(dstLine, m.depth, static_cast<int>(x), pos.a, ModelAlpha(m, p, keyLine, alphaArg, x));
    }
}

// Source bytes with the edges of the arithmetic well represented.
inline uint8_t RandomByte(std::mt19937& rng) {
    static const uint8_t kEdges[] = {0, 1, 16, 127, 128, 129, 235, 240, 254, 255};
    const unsigned pick = rng() % 16;
    return pick < 10 ? kEdges[pick] : static_cast<uint8_t>(rng());
}
// Key words: the steps of the alpha scale and over-range words among random ones.
inline int RandomKey(std::mt19937& rng) {
    static const int kEdges[] = {0, 15, 16, 17, 2048, 4095, 4096, 4097, 8191, 8192, 32768, 65535};
    const unsigned pick = rng() % 24;
    return pick < 12 ? kEdges[pick] : static_cast<int>(rng() % 65536);
}
inline void FillRandomBytes(std::mt19937& rng, std::vector<uint8_t>& v) {
    for (uint8_t& b : v) b = RandomByte(rng);
}
inline void FillRandomKeys(std::mt19937& rng, std::vector<uint8_t>& v) {
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        const int k = RandomKey(rng);
        v[i] = static_cast<uint8_t>(k);
        v[i + 1] = static_cast<uint8_t>(k >> 8);
    }
}

// A plane of lines in a buffer with guard bytes before and after: line i of
// the walk starts at Line(i). Lines follow each other with `gap` bytes
// between them, top-down or (bottomUp) from the last line upwards; Skip()
// is the skip argument that makes a kernel walk them so.
class Plane {
public:
    static constexpr size_t kGuard = 32;

    Plane(int lineBytes, unsigned lines, int gap, bool bottomUp, uint8_t fill)
        : lineBytes_(lineBytes), lines_(lines), gap_(gap), bottomUp_(bottomUp),
          mem(2 * kGuard + static_cast<size_t>(lines) * lineBytes + static_cast<size_t>(lines - 1) * gap, fill) {}

    uint8_t* Line(unsigned i) {
        const unsigned row = bottomUp_ ? lines_ - 1 - i : i;
        return mem.data() + kGuard + static_cast<size_t>(row) * (lineBytes_ + gap_);
    }
    int Skip() const { return bottomUp_ ? -(2 * lineBytes_ + gap_) : gap_; }

private:
    int lineBytes_;
    unsigned lines_;
    int gap_;
    bool bottomUp_;

public:
    std::vector<uint8_t> mem;
};

// How one plane of a case is walked.
struct Walk {
    int gap;
    bool bottomUp;
};
inline std::string WalkName(const Walk& w) {
    return std::string(w.bottomUp ? "bottom-up" : "top-down") + " gap " + std::to_string(w.gap);
}

// The layouts of the sweeps: packed, gaps (odd ones put lines at odd
// addresses), bottom-up walks, and planes walked in different directions.
struct Layout {
    unsigned lines;
    Walk src, key, dst;
};
inline const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> k = {
        {1, {0, false}, {0, false}, {0, false}},  {3, {0, false}, {0, false}, {0, false}},
        {3, {12, false}, {6, false}, {20, false}}, {3, {5, false}, {3, false}, {7, false}},
        {3, {0, true}, {0, true}, {0, true}},     {4, {4, true}, {2, false}, {9, true}},
        {2, {0, false}, {8, true}, {12, true}},
    };
    return k;
}

constexpr uint8_t kCanary = 0xA5;

// Converts one line, destination over canaries; keys (Yuy2KeyToRgb) default
// to opaque and the alpha argument (Yuy2ToRgb) to 255.
inline std::vector<uint8_t> ConvertLine(const KernelMember& m, const std::vector<uint8_t>& src, int alpha = 255,
                                        std::vector<uint8_t> keys = {}) {
    const unsigned width = static_cast<unsigned>(src.size() / SrcPixelBytes(m.op));
    if (keys.empty()) keys = KeyLine(std::vector<int>(width, 4096));
    std::vector<uint8_t> dst(width * DstPixelBytes(m), kCanary);
    EXPECT_EQ(Call(m, src.data(), keys.data(), alpha, dst.data(), width, 1, 0, 0, 0), 0);
    return dst;
}

// The result of one member on one case: the whole destination buffer.
struct CaseResult {
    std::vector<uint8_t> dst;
    std::vector<uint8_t> expected;  // the model's lines over the same canaries
};

// Runs m on random source (and key) lines laid out as the case says, with
// the destination's guards and gaps holding the canary; also checks that an
// MMX member leaves the x87 registers usable.
inline CaseResult RunCase(const KernelMember& m, unsigned width, const Layout& lc, uint32_t seed) {
    std::mt19937 rng(seed);
    const int srcLine = static_cast<int>(width) * SrcPixelBytes(m.op);
    const int keyLine = static_cast<int>(width) * 2;
    const int dstLine = static_cast<int>(width) * DstPixelBytes(m);
    Plane src(srcLine, lc.lines, lc.src.gap, lc.src.bottomUp, 0);
    Plane key(keyLine, lc.lines, lc.key.gap, lc.key.bottomUp, 0);
    Plane dst(dstLine, lc.lines, lc.dst.gap, lc.dst.bottomUp, kCanary);
    FillRandomBytes(rng, src.mem);
    FillRandomKeys(rng, key.mem);
    const int alpha = static_cast<int>(rng());
    Plane expected = dst;
    for (unsigned i = 0; i < lc.lines; ++i) ModelLine(m, src.Line(i), key.Line(i), alpha, width, expected.Line(i));

    const int result =
        Call(m, src.Line(0), key.Line(0), alpha, dst.Line(0), width, lc.lines, src.Skip(), key.Skip(), dst.Skip());
    EXPECT_EQ(result, 0);
    return {dst.mem, expected.mem};
}

// The first differing byte, for a readable failure message.
inline std::string FirstDifference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    for (size_t i = 0; i < got.size() && i < want.size(); ++i)
        if (got[i] != want[i])
            return "byte " + std::to_string(static_cast<long>(i) - static_cast<long>(Plane::kGuard)) +
                   " from the start of the buffer's lines: got " + std::to_string(got[i]) + ", want " +
                   std::to_string(want[i]);
    return "sizes differ";
}

// Every MMX member among `members` and its SSE2 twin equal the model at each
// width in every layout, gaps and guards untouched, MMX state released; the
// twins write the same bytes.
inline void ExpectTwinsEqualTheModel(const std::vector<KernelMember>& members, const std::vector<unsigned>& widths) {
    uint32_t seed = 1;
    for (const KernelMember& mmx : members) {
        if (mmx.isa != Isa::Mmx) continue;
        const KernelMember& sse2 = Twin(mmx, Isa::Sse2);
        const bool keyed = mmx.op == KernelOp::Yuy2KeyToRgb;
        for (unsigned width : widths) {
            for (const Layout& lc : Layouts()) {
                SCOPED_TRACE(Describe(mmx, width, lc.lines) + " source " + WalkName(lc.src) +
                             (keyed ? ", key " + WalkName(lc.key) : "") + ", destination " + WalkName(lc.dst));
                const CaseResult a = RunCase(mmx, width, lc, seed);
                EXPECT_EQ(X87TagWord(), 0xFFFFu) << "MMX state left behind (no emms)";
                const CaseResult b = RunCase(sse2, width, lc, seed);
                ++seed;
                ASSERT_TRUE(a.dst == a.expected) << "Mmx: " << FirstDifference(a.dst, a.expected);
                ASSERT_TRUE(b.dst == b.expected) << "Sse2: " << FirstDifference(b.dst, b.expected);
                ASSERT_TRUE(a.dst == b.dst);
                if (testing::Test::HasFailure()) return;
            }
        }
    }
}

// Depth 8 is min(255, Depth 16 >> 7) in every colour channel of every pixel;
// withAlpha: alpha too is Depth 16 >> 7.
inline void ExpectDepth8IsDepth16ShiftedDown(const KernelMember& m8, const std::vector<uint8_t>& out8,
                                             const KernelMember& m16, const std::vector<uint8_t>& out16,
                                             bool withAlpha) {
    const unsigned width = static_cast<unsigned>(out8.size() / DstPixelBytes(m8));
    for (unsigned x = 0; x < width; ++x) {
        const Rgba a = OutputPixel(m8, out8.data(), x), b = OutputPixel(m16, out16.data(), x);
        ASSERT_EQ(a.b, std::min(255, b.b >> 7)) << "pixel " << x;
        ASSERT_EQ(a.g, std::min(255, b.g >> 7)) << "pixel " << x;
        ASSERT_EQ(a.r, std::min(255, b.r >> 7)) << "pixel " << x;
        if (withAlpha) {
            ASSERT_EQ(a.a, b.a >> 7) << "pixel " << x;
        }
    }
}

// Source, key plane (the 4:2:2 operations) and destination each end where
// readable memory ends: the result equals the model, so nothing past the
// last pixel was read, and a write past it would have faulted.
inline void ExpectPlanesEndingAtThePageEndEqualTheModel(const KernelMember& m, unsigned width, unsigned lines,
                                                         std::mt19937& rng) {
    const size_t srcLine = width * SrcPixelBytes(m.op), keyLine = Is422(m.op) ? width * 2 : 0;
    const size_t dstLine = width * DstPixelBytes(m);
    PageEndBuffer src(srcLine * lines), key(keyLine * lines), dst(dstLine * lines);
    ASSERT_TRUE(src.ok() && key.ok() && dst.ok());
    for (size_t i = 0; i < src.size(); ++i) src.data()[i] = RandomByte(rng);
    for (size_t i = 0; i < key.size(); ++i) key.data()[i] = static_cast<uint8_t>(rng());
    ASSERT_EQ(Call(m, src.data(), key.data(), 77, dst.data(), width, lines, 0, 0, 0), 0);
    std::vector<uint8_t> want(dst.size());
    for (unsigned i = 0; i < lines; ++i)
        ModelLine(m, src.data() + i * srcLine, key.data() + i * keyLine, 77, width, want.data() + i * dstLine);
    ASSERT_EQ(0, std::memcmp(dst.data(), want.data(), want.size()));
}

// A walk from the last line upwards (negative skips) converts the lines of
// the top-down walk: with only the source (and key) walked upwards the
// destination holds the top-down result's lines in reverse order; with every
// plane walked upwards it holds the top-down result itself.
inline void ExpectBottomUpWalkGivesTheTopDownLines(const KernelMember& m, unsigned width, unsigned lines,
                                                   std::mt19937& rng) {
    const int srcLine = static_cast<int>(width) * SrcPixelBytes(m.op);
    const int keyLine = Is422(m.op) ? static_cast<int>(width) * 2 : 0;
    const int dstLine = static_cast<int>(width) * DstPixelBytes(m);
    std::vector<uint8_t> src(srcLine * lines), key(keyLine * lines);
    FillRandomBytes(rng, src);
    FillRandomKeys(rng, key);
    std::vector<uint8_t> topDown(dstLine * lines), srcUp(dstLine * lines), allUp(dstLine * lines);
    const int last = static_cast<int>(lines) - 1;
    const uint8_t* lastSrc = src.data() + last * srcLine;
    const uint8_t* lastKey = key.data() + last * keyLine;
    ASSERT_EQ(Call(m, src.data(), key.data(), 9, topDown.data(), width, lines, 0, 0, 0), 0);
    ASSERT_EQ(Call(m, lastSrc, lastKey, 9, srcUp.data(), width, lines, -2 * srcLine, -2 * keyLine, 0), 0);
    ASSERT_EQ(Call(m, lastSrc, lastKey, 9, allUp.data() + last * dstLine, width, lines, -2 * srcLine, -2 * keyLine,
                   -2 * dstLine),
              0);
    EXPECT_TRUE(allUp == topDown);
    for (int i = 0; i <= last; ++i)
        EXPECT_EQ(0, std::memcmp(&srcUp[i * dstLine], &topDown[(last - i) * dstLine], dstLine)) << "line " << i;
}

// Example values: (B, G, R) for (Y, Cb, Cr) with BT.601, both ranges and depths.
struct Bt601Example {
    int y, cb, cr;
    Rgb studio8, full8, studio16, full16;
};
inline const std::vector<Bt601Example>& Bt601Examples() {
    static const std::vector<Bt601Example> k = {
        {16, 128, 128, {16, 16, 16}, {0, 0, 0}, {2112, 2112, 2112}, {60, 60, 64}},
        {235, 128, 128, {235, 235, 235}, {255, 255, 255}, {30144, 30144, 30144}, {32700, 32700, 32704}},
        {128, 128, 128, {128, 128, 128}, {130, 130, 130}, {16448, 16448, 16448}, {16752, 16752, 16756}},
        {81, 90, 240, {15, 16, 235}, {0, 0, 254}, {2004, 2060, 30082}, {0, 0, 32632}},
        {255, 255, 255, {255, 124, 255}, {255, 125, 255}, {32768, 15886, 32768}, {32768, 16096, 32768}},
        {0, 0, 0, {0, 132, 0}, {0, 136, 0}, {0, 17016, 0}, {0, 17416, 0}},
    };
    return k;
}
inline const Rgb& ExampleFor(const Bt601Example& e, Range range, int depth) {
    if (range == Range::Studio) return depth == 8 ? e.studio8 : e.studio16;
    return depth == 8 ? e.full8 : e.full16;
}

// Further worked values at Depth 8: (B, G, R) for (Y, Cb, Cr).
struct Depth8Example {
    Matrix matrix;
    Range range;
    int y, cb, cr;
    Rgb rgb;
};

}  // namespace inverse_test
