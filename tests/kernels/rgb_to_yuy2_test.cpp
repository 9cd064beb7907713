// RgbToYuy2 and RgbToYuy2Key: every member (4 orders x 2 depths x 2 ranges x
// 2 instruction sets x 2 matrices) against the scalar model and against its
// twin of the other instruction set, over every step remainder, with skips,
// and with lines that end where readable memory ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "guarded_buffer.h"
#include "guarded_lines.h"
#include "kernel_catalog.h"
#include "scalar_model.h"

namespace {

// Gathers the RgbToYuy2 members followed by the RgbToYuy2Key members, so each test that loops over
// it covers both operations; HasKey tells them apart.
std::vector<KernelMember> Yuy2Members() {
    std::vector<KernelMember> all = MembersOf(KernelOp::RgbToYuy2);
    const std::vector<KernelMember> key = MembersOf(KernelOp::RgbToYuy2Key);
    all.insert(all.end(), key.begin(), key.end());
    return all;
}

bool HasKey(const KernelMember& m) { return m.op == KernelOp::RgbToYuy2Key; }
// Four channels per pixel: one byte each at depth 8, one little-endian word each at depth 16.
// Width 6 therefore takes 24 or 48 bytes.
size_t SrcLineBytes(const KernelMember& m, unsigned width) { return size_t(width) * (m.depth == 8 ? 4 : 8); }
// Two bytes per pixel: a Y byte plus one of the pair's shared Cb or Cr bytes, or one 16-bit key
// word. Width 6 takes 12 bytes in either plane.
size_t OutLineBytes(unsigned width) { return size_t(width) * 2; }  // YUY2 and key lines alike

// Plain members get neither the key pointer nor keySkip, so the key buffer keeps whatever the
// caller put there. ConvertAndCheck relies on this to prove that a plain member writes no keys.
// The kernel's result is returned, and every test expects it to be 0.
int Convert(const KernelMember& m, const void* src, void* dst, void* key, unsigned width, unsigned lines, int srcSkip,
        int dstSkip, int keySkip) {
    return HasKey(m) ? m.keyFn(src, dst, key, width, lines, srcSkip, dstSkip, keySkip)
                     : m.fn(src, dst, width, lines, srcSkip, dstSkip);
}

std::string Describe(const KernelMember& m, unsigned width) { return m.name + ", width " + std::to_string(width); }

// ---- the reference -------------------------------------------------------

struct LineOut {
    // The line's output in Y0 Cb Y1 Cr order, two bytes per pixel.
    std::vector<uint8_t> yuy2;
    std::vector<uint8_t> keys;  // little-endian words
};

// The scalar model of one line of a member.
LineOut Reference(const KernelMember& m, const uint8_t* src, unsigned width) {
    // The coefficients follow the member's matrix and range. The positions map R, G, B and A to
    // the byte or word index each takes in the member's order.
    const ModelCoefs& c = ModelCoefsFor(m.matrix, m.range);
    const ModelPositions p = ModelPositionsOf(m.order);
    // Gives the working value of one channel. 8-bit values are used as loaded. 16-bit ones go
    // through ModelReduce16, a shift right by 7 capped at 255: 0x8000 gives 256 and then 255, and
    // 0x7F80 gives exactly 255.
    auto work = [&](unsigned x, int pos) {
        const int v = ModelLoadChannel(src, m.depth, x, pos);
        return m.depth == 8 ? v : ModelReduce16(v);
    };
    // Both vectors are filled even for plain members; callers compare the keys only when HasKey
    // holds.
    LineOut out{std::vector<uint8_t>(OutLineBytes(width)), std::vector<uint8_t>(OutLineBytes(width))};
    // Walks pixel pairs and reads pixel x + 1, so it expects an even width; every width the tests
    // pass to it is even.
    for (unsigned x = 0; x < width; x += 2) {
        const int r0 = work(x, p.r), g0 = work(x, p.g), b0 = work(x, p.b);
        const int r1 = work(x + 1, p.r), g1 = work(x + 1, p.g), b1 = work(x + 1, p.b);
        // Each pixel keeps its own luma. For BT.601 Studio red 255: 9798 x 255 = 2498490, >> 9 =
        // 4879, + 32 = 4911, >> 6 = 76 (0x4C), which is the first byte of the worked example
        // below.
        out.yuy2[2 * x + 0] = static_cast<uint8_t>(ModelY(c, r0, g0, b0));
        // Chroma takes the per-channel sums of both pixels, so the order within the pair cannot
        // change it. Black gives (0 + 16448) >> 7 = 128.
        out.yuy2[2 * x + 1] = static_cast<uint8_t>(ModelCb422(c, r0 + r1, g0 + g1, b0 + b1));
        out.yuy2[2 * x + 2] = static_cast<uint8_t>(ModelY(c, r1, g1, b1));
        out.yuy2[2 * x + 3] = static_cast<uint8_t>(ModelCr422(c, r0 + r1, g0 + g1, b0 + b1));
        // Keys come from each pixel's alpha byte or word without ModelReduce16. At depth 16 the
        // key is therefore the alpha word >> 3, and 0xFFFF gives 8191, above the 4096 of 1.0.
        for (unsigned i = x; i < x + 2; ++i) {
            const int a = ModelLoadChannel(src, m.depth, i, p.a);
            const int key = m.depth == 8 ? ModelKey8(a) : ModelKey16(a);
            // Written low byte first, which Words reads back as the key value on a little-endian
            // host.
            out.keys[2 * i] = static_cast<uint8_t>(key);
            out.keys[2 * i + 1] = static_cast<uint8_t>(key >> 8);
        }
    }
    return out;
}

// ---- sources -------------------------------------------------------------

// Random channel values, half of them from the edges of the ranges
// (saturation, clamping and the 16-bit reduction live there).
void FillRandom(uint8_t* p, size_t bytes, int depth, std::mt19937& rng) {
    static const int kEdges8[] = {0, 1, 15, 16, 17, 127, 128, 234, 235, 236, 254, 255};
    static const int kEdges16[] = {0,      1,      0x7F,   0x80,   0xFF,   0x3F80, 0x7F7F,
                                   0x7F80, 0x7FFF, 0x8000, 0x8001, 0xFF7F, 0xFFFF};
    // At depth 8, each byte is either an edge value or a random byte, with even odds. rng() is
    // drawn once for the coin and again for the value.
    if (depth == 8) {
        for (size_t i = 0; i < bytes; ++i)
            p[i] = static_cast<uint8_t>(rng() & 1 ? kEdges8[rng() % std::size(kEdges8)] : rng());
        return;
    }
    // Depth 16 writes whole little-endian words. The loop stops at i + 1 < bytes, so an odd last
    // byte keeps what it held.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        const int v = rng() & 1 ? kEdges16[rng() % std::size(kEdges16)] : int(rng() & 0xFFFF);
        p[i] = static_cast<uint8_t>(v);
        p[i + 1] = static_cast<uint8_t>(v >> 8);
    }
}

struct Pixel {
    int r, g, b, a;  // channel values of the member's depth
};

// A line of pixels in the member's order and depth.
std::vector<uint8_t> LineOf(const KernelMember& m, const std::vector<Pixel>& pixels) {
    // Sized for pixels.size() pixels. Each channel goes to the memory position its order assigns;
    // Bgra, for example, puts R at index 2.
    std::vector<uint8_t> line(SrcLineBytes(m, unsigned(pixels.size())));
    const ModelPositions p = ModelPositionsOf(m.order);
    for (size_t x = 0; x < pixels.size(); ++x) {
        ModelStoreChannel(line.data(), m.depth, int(x), p.r, pixels[x].r);
        ModelStoreChannel(line.data(), m.depth, int(x), p.g, pixels[x].g);
        ModelStoreChannel(line.data(), m.depth, int(x), p.b, pixels[x].b);
        ModelStoreChannel(line.data(), m.depth, int(x), p.a, pixels[x].a);
    }
    return line;
}

// One line through a member; YUY2 bytes and keys (all zero for RgbToYuy2).
LineOut ConvertLine(const KernelMember& m, const std::vector<uint8_t>& src) {
    // The width comes back from the byte count, at 4 or 8 bytes per pixel.
    const unsigned width = unsigned(src.size() / (m.depth == 8 ? 4 : 8));
    // Both outputs start at zero, so a plain member's keys stay all zero.
    LineOut out{std::vector<uint8_t>(OutLineBytes(width)), std::vector<uint8_t>(OutLineBytes(width))};
    // Converts one line with zero skips. EXPECT is used rather than ASSERT, so a nonzero result is
    // reported and the buffers are still returned.
    EXPECT_EQ(Convert(m, src.data(), out.yuy2.data(), out.keys.data(), width, 1, 0, 0, 0), 0) << m.name;
    return out;
}

// Copies byte pairs into words in host byte order; on a little-endian host these are the key
// values as written.
std::vector<uint16_t> Words(const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> w(bytes.size() / 2);
    std::memcpy(w.data(), bytes.data(), w.size() * 2);
    return w;
}

// ---- planes placed in memory ------------------------------------------------

// A plane's lines in a buffer with margins in front and behind, a gap between
// neighbours, walked top-down or bottom-up.
struct Placement {
    size_t lineBytes;
    unsigned lines;
    size_t gap;
    bool bottomUp;

    // Bytes kept before the first line and after the last gap. They hold canaries or junk that
    // must survive the conversion.
    static constexpr size_t kMargin = 32;
    size_t pitch() const { return lineBytes + gap; }
    // A gap follows every line, the last one included: lineBytes 8, gap 6 and 4 lines give 64 + 4
    // x 14 = 120 bytes.
    size_t bufferBytes() const { return 2 * kMargin + lines * pitch(); }
    // Offset of the i-th line the kernel converts.
    size_t offsetOf(unsigned i) const { return kMargin + (bottomUp ? lines - 1 - i : i) * pitch(); }
    // The skip runs from the byte after a line to the start of the next converted line. Top-down,
    // that is the gap. Bottom-up, the next line begins a whole pitch before the current line's
    // start. With lineBytes 8 and gap 6 the skip is -22, taking the end at 82 back to 60, the
    // start of the line above.
    int skip() const { return bottomUp ? -static_cast<int>(pitch() + lineBytes) : static_cast<int>(gap); }
};

// Each plane has its own gap and direction, so source, destination and key may walk differently;
// name only labels failure messages.
struct Layout {
    size_t srcGap, dstGap, keyGap;
    bool srcUp, dstUp, keyUp;
    const char* name;
};

// A byte that depends on its index, so every position has a known expected value: Canary(0) is
// 0xA5 and Canary(1) is 0xA5 ^ 29 = 0xB8.
uint8_t Canary(size_t i) { return static_cast<uint8_t>(0xA5 ^ (i * 29)); }

struct Outcome {
    std::vector<uint8_t> dst, key;  // whole buffers, lines in converted order
};

// Converts `source` (one vector per line) with the given layout and checks
// every line against the model and every byte outside the lines (margins,
// gaps) against its canary.
::testing::AssertionResult ConvertAndCheck(const KernelMember& m, unsigned width,
                                           const std::vector<std::vector<uint8_t>>& source, const Layout& l,
                                           Outcome* result, std::mt19937& rng) {
    // All three planes hold the same number of lines, one per source vector.
    const unsigned lines = unsigned(source.size());
    const Placement ps{SrcLineBytes(m, width), lines, l.srcGap, l.srcUp};
    const Placement pd{OutLineBytes(width), lines, l.dstGap, l.dstUp};
    const Placement pk{OutLineBytes(width), lines, l.keyGap, l.keyUp};
    std::vector<uint8_t> src(ps.bufferBytes()), dst(pd.bufferBytes()), key(pk.bufferBytes());
    // The whole source is first filled with 8-bit noise, so margins and gaps hold junk rather than
    // zeros. The real lines are then copied over it.
    FillRandom(src.data(), src.size(), 8, rng);  // gaps and margins hold junk
    for (unsigned i = 0; i < lines; ++i) std::memcpy(&src[ps.offsetOf(i)], source[i].data(), ps.lineBytes);
    // Destination and key start as canaries. For a plain member, the whole key buffer must still
    // hold canaries afterwards.
    for (size_t i = 0; i < dst.size(); ++i) dst[i] = Canary(i);
    for (size_t i = 0; i < key.size(); ++i) key[i] = Canary(i);

    // Each pointer is the first converted line of its plane, which for a bottom-up plane is the
    // last line in memory.
    const int r = Convert(m, &src[ps.offsetOf(0)], &dst[pd.offsetOf(0)], &key[pk.offsetOf(0)], width, lines, ps.skip(),
                      pd.skip(), pk.skip());
    const std::string where = Describe(m, width) + ", lines " + std::to_string(lines) + ", " + l.name;
    // A nonzero result fails at once, before any bytes are compared.
    if (r != 0) return ::testing::AssertionFailure() << where << ": result " << r;

    // Expected buffers: canaries, with the model's lines written in.
    std::vector<uint8_t> wantDst(dst.size()), wantKey(key.size());
    // The expected buffers start from the same canaries and receive the model's lines at the same
    // offsets, so every byte outside the lines is expected unchanged.
    for (size_t i = 0; i < wantDst.size(); ++i) wantDst[i] = Canary(i);
    for (size_t i = 0; i < wantKey.size(); ++i) wantKey[i] = Canary(i);
    for (unsigned i = 0; i < lines; ++i) {
        const LineOut want = Reference(m, source[i].data(), width);
        std::memcpy(&wantDst[pd.offsetOf(i)], want.yuy2.data(), pd.lineBytes);
        // Key lines are written into the expected buffer only for key members.
        if (HasKey(m)) std::memcpy(&wantKey[pk.offsetOf(i)], want.keys.data(), pk.lineBytes);
    }
    // Reports only the first differing byte of a plane.
    auto compare = [&](const std::vector<uint8_t>& got, const std::vector<uint8_t>& want, const Placement& p,
                       const char* plane) -> ::testing::AssertionResult {
        for (size_t i = 0; i < got.size(); ++i) {
            if (got[i] == want[i]) continue;
            // A byte counts as inside when it lies past the front margin, before the back margin,
            // and within lineBytes of its pitch. A differing byte in a gap or margin was written
            // where nothing may be written.
            const bool inside = i >= Placement::kMargin && i < Placement::kMargin + p.lines * p.pitch() &&
                                (i - Placement::kMargin) % p.pitch() < p.lineBytes;
            auto f = ::testing::AssertionFailure() << where << ": " << plane << " byte " << i << " is " << int(got[i])
                                                   << ", want " << int(want[i]);
            if (!inside) return f << " (outside the lines: written)";
            const size_t memLine = (i - Placement::kMargin) / p.pitch();
            const size_t at = (i - Placement::kMargin) % p.pitch();
            return f << " (memory line " << memLine << ", pixel " << at / 2 << ")";
        }
        return ::testing::AssertionSuccess();
    };
    // The YUY2 plane is checked before the key plane, and the first failing plane is returned.
    if (auto c = compare(dst, wantDst, pd, "YUY2"); !c) return c;
    if (auto c = compare(key, wantKey, pk, "key"); !c) return c;
    // Whole buffers, canaries included, are kept only on success, for the byte-for-byte twin
    // comparison.
    if (result) *result = {dst, key};
    return ::testing::AssertionSuccess();
}

// Each line is filled on its own at the member's depth, so 16-bit lines also get edge words.
std::vector<std::vector<uint8_t>> RandomSource(const KernelMember& m, unsigned width, unsigned lines,
                                               std::mt19937& rng) {
    std::vector<std::vector<uint8_t>> s(lines, std::vector<uint8_t>(SrcLineBytes(m, width)));
    for (auto& line : s) FillRandom(line.data(), line.size(), m.depth, rng);
    return s;
}

// Zero gaps with every plane top-down: the lines are contiguous and all skips are 0.
const Layout kPacked = {0, 0, 0, false, false, false, "skips 0"};

// ---- worked examples -----------------------------------------------------------

// Channel value of full intensity in a depth: 255, or 1.0 = 0x8000.
int FullScale(const KernelMember& m) { return m.depth == 8 ? 255 : 0x8000; }

// Each case's pair reads Y of red, Cb of the pair, Y of green, Cr. Studio black gives Y 0, since
// (0 + 32) >> 6 = 0, while Full black gives (0 + 1056) >> 6 = 16; chroma is 128 in both.
TEST(RgbToYuy2, RedGreenPairAndBlackInEveryMatrixAndRange) {
    struct Case {
        Matrix matrix;
        Range range;
        uint8_t pair[4];   // red then green
        uint8_t black[4];
    };
    const Case cases[] = {
        {Matrix::Bt601, Range::Studio, {0x4C, 0x3F, 0x96, 0x8B}, {0x00, 0x80, 0x00, 0x80}},
        {Matrix::Bt601, Range::Full, {0x51, 0x48, 0x91, 0x89}, {0x10, 0x80, 0x10, 0x80}},
        {Matrix::Bt709, Range::Studio, {0x36, 0x3F, 0xB6, 0x86}, {0x00, 0x80, 0x00, 0x80}},
        {Matrix::Bt709, Range::Full, {0x3F, 0x48, 0xAD, 0x85}, {0x10, 0x80, 0x10, 0x80}},
    };
    for (const KernelMember& m : Yuy2Members()) {
        for (const Case& c : cases) {
            // Only members whose matrix and range match the case run it.
            if (m.matrix != c.matrix || m.range != c.range) continue;
            SCOPED_TRACE(m.name);
            const int on = FullScale(m);
            const int half = m.depth == 8 ? 128 : 0x4040;  // keys 2056 in both depths
            // Red carries full alpha, whose key is 4096 at both depths: ModelKey8(255) = (8160 x
            // 32897) >> 16 = 4096, and 0x8000 >> 3 = 4096.
            const LineOut pair = ConvertLine(m, LineOf(m, {{on, 0, 0, on}, {0, on, 0, half}}));
            EXPECT_EQ(pair.yuy2, std::vector<uint8_t>(c.pair, c.pair + 4));
            const LineOut black = ConvertLine(m, LineOf(m, {{0, 0, 0, 0}, {0, 0, 0, 0}}));
            EXPECT_EQ(black.yuy2, std::vector<uint8_t>(c.black, c.black + 4));
            if (HasKey(m)) {
                EXPECT_EQ(Words(pair.keys), (std::vector<uint16_t>{4096, 2056}));
                EXPECT_EQ(Words(black.keys), (std::vector<uint16_t>{0, 0}));
            }
        }
    }
}

// Keys of 8-bit alpha follow ModelKey8: alpha 1 gives (32 x 32897) >> 16 = 16, and alpha 128 gives
// 2056.
TEST(RgbToYuy2Key, KeysOf8BitAlpha) {
    const std::vector<int> alpha = {0, 1, 2, 127, 128, 254, 255, 8, 143, 64};
    const std::vector<uint16_t> want = {0, 16, 32, 2039, 2056, 4079, 4096, 128, 2297, 1028};
    for (const KernelMember& m : MembersOf(KernelOp::RgbToYuy2Key)) {
        if (m.depth != 8) continue;
        std::vector<Pixel> px;
        // Red, green and blue are derived from alpha and differ per pixel, so only alpha may drive
        // the key.
        for (int a : alpha) px.push_back({a ^ 0x5A, a, 255 - a, a});  // colour must not matter
        EXPECT_EQ(Words(ConvertLine(m, LineOf(m, px)).keys), want) << m.name;
    }
}

// At depth 16 the key is the alpha word >> 3 with no cap: 0xFFFF gives 8191, 7 gives 0, 8 gives 1
// and 0x7FFF gives 4095. Colours at 0 or 0xFFFF change nothing.
TEST(RgbToYuy2Key, KeysOf16BitAlphaFollowTheAlphaWordAlone) {
    const std::vector<Pixel> px = {{0, 0, 0, 0x8000},          {0, 0, 0, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF, 0},
                                   {0xFFFF, 0xFFFF, 0xFFFF, 7}, {0, 0, 0, 8},      {0x8000, 0x8000, 0x8000, 0x7FFF}};
    const std::vector<uint16_t> want = {4096, 8191, 0, 0, 1, 4095};
    for (const KernelMember& m : MembersOf(KernelOp::RgbToYuy2Key)) {
        if (m.depth != 16) continue;
        EXPECT_EQ(Words(ConvertLine(m, LineOf(m, px)).keys), want) << m.name;
    }
}

// 1.0 and every over-range value reduce to 255: the 16-bit member gives the
// bytes of the 8-bit one.
TEST(RgbToYuy2, SixteenBitFullScaleEqualsEightBitWhite) {
    for (const KernelMember& m : Yuy2Members()) {
        if (m.depth != 16) continue;
        // The 8-bit member with the same operation, order, range, instruction set and matrix.
        const KernelMember& m8 = FindMember(m.op, m.order, 8, m.range, m.isa, m.matrix);
        const LineOut want = ConvertLine(m8, LineOf(m8, {{255, 255, 255, 255}, {255, 255, 255, 255}}));
        // Each value reduces to 255: 0x8000 >> 7 = 256 and 0xFFFF >> 7 = 511 are capped at 255,
        // and 0x7F80 >> 7 is 255 exactly.
        for (int v : {0x8000, 0xFFFF, 0x7F80}) {
            const LineOut got = ConvertLine(m, LineOf(m, {{v, v, v, 0x8000}, {v, v, v, 0x8000}}));
            EXPECT_EQ(got.yuy2, want.yuy2) << m.name << " channels " << v;
            if (HasKey(m)) {
                // Alpha 0x8000 gives key 4096, the same key as 8-bit alpha 255.
                EXPECT_EQ(got.keys, want.keys) << m.name;
            }
        }
    }
}

TEST(RgbToYuy2, StudioExtremesPassThroughAndClamp) {
    for (const KernelMember& m : Yuy2Members()) {
        // Only 8-bit Studio members run this, and both Studio matrices share the blue Cb weight
        // 16758. The worked Cb is 16758 x 510 = 8546580, >> 9 = 16692, + 16448 = 33140, >> 7 =
        // 258, which ModelClamp8 brings down to 255.
        if (m.range != Range::Studio || m.depth != 8) continue;
        SCOPED_TRACE(m.name);
        // Pure blue twice: Cb would be 258; it is clamped.
        EXPECT_EQ(ConvertLine(m, LineOf(m, {{0, 0, 255, 0}, {0, 0, 255, 0}})).yuy2[1], 255);
        // Studio levels are not limited to 16..235.
        const LineOut ends = ConvertLine(m, LineOf(m, {{0, 0, 0, 0}, {255, 255, 255, 0}}));
        // Black: (0 + 32) >> 6 = 0.
        EXPECT_EQ(ends.yuy2[0], 0);
        // White: the luma weights sum to 32769 (BT.601) or 32768 (BT.709). Multiplied by 255 and
        // shifted right by 9, both give 16320; adding 32 gives 16352, and >> 6 gives 255.
        EXPECT_EQ(ends.yuy2[2], 255);
    }
}

// The chroma of a pair is that of its mean: the left pixel weighs no more.
TEST(RgbToYuy2, PairChromaDoesNotFavourTheLeftPixel) {
    for (const KernelMember& m : Yuy2Members()) {
        const int on = FullScale(m);
        // The same red and blue pair in both orders. Chroma comes from channel sums, so bytes 1
        // and 3 must match, while the lumas differ because red and blue have different weights.
        const LineOut redBlue = ConvertLine(m, LineOf(m, {{on, 0, 0, 0}, {0, 0, on, 0}}));
        const LineOut blueRed = ConvertLine(m, LineOf(m, {{0, 0, on, 0}, {on, 0, 0, 0}}));
        EXPECT_EQ(redBlue.yuy2[1], blueRed.yuy2[1]) << m.name;
        EXPECT_EQ(redBlue.yuy2[3], blueRed.yuy2[3]) << m.name;
        EXPECT_NE(redBlue.yuy2[0], redBlue.yuy2[2]) << m.name;  // the lumas stay each pixel's own
    }
}

// ---- every member against the model and its twin ----------------------------

// Widths 2 to 42 cover every step remainder; 1026 gives many steps per line.
TEST(RgbToYuy2, MmxAndSse2EqualTheModelAndEachOther) {
    // Each SSE2 member is checked against the model, then its MMX twin is, and then their whole
    // buffers are compared, canaries included.
    for (const KernelMember& sse2 : Yuy2Members()) {
        if (sse2.isa != Isa::Sse2) continue;
        const KernelMember& mmx = Twin(sse2, Isa::Mmx);
        std::vector<unsigned> widths;
        // Even widths only, since every output pair takes two source pixels.
        for (unsigned w = 2; w <= 42; w += 2) widths.push_back(w);
        widths.push_back(1026);
        for (unsigned width : widths) {
            // The seed depends on width, order and depth, so runs are repeatable.
            std::mt19937 rng(width * 7919 + unsigned(sse2.order) * 31 + sse2.depth);
            for (unsigned lines : {1u, 3u}) {
                // Both twins get one shared source. The rng also feeds each call's margin junk,
                // which differs between calls but lies only in the source buffer, which is never
                // compared.
                const auto source = RandomSource(sse2, width, lines, rng);
                Outcome a, b;
                ASSERT_TRUE(ConvertAndCheck(sse2, width, source, kPacked, &a, rng));
                ASSERT_TRUE(ConvertAndCheck(mmx, width, source, kPacked, &b, rng));
                ASSERT_EQ(a.dst, b.dst) << Describe(sse2, width);
                ASSERT_EQ(a.key, b.key) << Describe(sse2, width);
            }
        }
    }
}

// Every value of every channel position: a grey ramp, then each position
// swept in turn against random partners.
TEST(RgbToYuy2, EveryChannelValue) {
    for (const KernelMember& m : Yuy2Members()) {
        // Only 8-bit members: 256 pixels hold every byte value once per channel position.
        if (m.depth != 8) continue;
        std::mt19937 rng(unsigned(m.order) + 17);
        std::vector<uint8_t> line(SrcLineBytes(m, 256));
        // Grey ramp: byte i is i / 4, so every channel of pixel x equals x.
        for (size_t i = 0; i < line.size(); ++i) line[i] = static_cast<uint8_t>(i / 4);
        ASSERT_TRUE(ConvertAndCheck(m, 256, {line}, kPacked, nullptr, rng));
        for (size_t swept = 0; swept < 4; ++swept) {
            // In each of four passes, the swept position carries the pixel index and the other
            // three positions get fresh random bytes.
            for (size_t i = 0; i < line.size(); ++i)
                line[i] = static_cast<uint8_t>(i % 4 == swept ? i / 4 : rng());
            ASSERT_TRUE(ConvertAndCheck(m, 256, {line}, kPacked, nullptr, rng));
        }
    }
}

// ---- skips ------------------------------------------------------------------------

// Gaps keep their bytes, bottom-up walks give the same pixels line for line.
TEST(RgbToYuy2, SkipsZeroPositiveAndNegative) {
    // Positive gaps differ per plane. Bottom-up with no gap gives skips of minus two line lengths.
    // The last layout mixes directions across planes.
    const Layout layouts[] = {
        kPacked,
        {12, 6, 10, false, false, false, "positive skips"},
        {0, 0, 0, true, true, true, "negative skips (bottom-up, no gap)"},
        {20, 2, 4, true, true, true, "negative skips with gaps"},
        {8, 14, 0, true, false, true, "source and key bottom-up, destination top-down"},
    };
    for (const KernelMember& m : Yuy2Members()) {
        for (unsigned width : {2u, 6u, 8u, 10u}) {
            std::mt19937 rng(width + 1000 * unsigned(m.order));
            // Four lines per width, with one source reused across every layout.
            const auto source = RandomSource(m, width, 4, rng);
            for (const Layout& l : layouts) ASSERT_TRUE(ConvertAndCheck(m, width, source, l, nullptr, rng));
        }
    }
}

// ---- no access beyond the lines -----------------------------------------------------

// Planes whose last line ends exactly at the end of readable memory.
TEST(RgbToYuy2, LastLineEndingAtTheEndOfReadableMemory) {
    FaultNote note;
    for (const KernelMember& m : Yuy2Members()) {
        for (unsigned width : {2u, 4u, 6u, 10u, 14u, 38u}) {
            const unsigned lines = 3;
            // Each plane is sized exactly for three packed lines.
            PageEndBuffer src(SrcLineBytes(m, width) * lines), dst(OutLineBytes(width) * lines),
                key(OutLineBytes(width) * lines);
            ASSERT_TRUE(src.ok() && dst.ok() && key.ok());
            std::mt19937 rng(width);
            // Only the source is filled. Destination and key are compared inside their lines only.
            FillRandom(src.data(), src.size(), m.depth, rng);
            note.set(Describe(m, width) + ", page-end planes");
            // Zero skips, so the lines are contiguous up to the end of each buffer.
            ASSERT_EQ(Convert(m, src.data(), dst.data(), key.data(), width, lines, 0, 0, 0), 0) << Describe(m, width);
            for (unsigned i = 0; i < lines; ++i) {
                const LineOut want = Reference(m, src.data() + i * SrcLineBytes(m, width), width);
                ASSERT_EQ(0, std::memcmp(dst.data() + i * OutLineBytes(width), want.yuy2.data(), OutLineBytes(width)))
                    << Describe(m, width) << ", line " << i;
                if (HasKey(m)) {
                    ASSERT_EQ(0, std::memcmp(key.data() + i * OutLineBytes(width), want.keys.data(), OutLineBytes(width)))
                        << Describe(m, width) << ", line " << i;
                }
            }
        }
    }
}

// Every line of every plane ends where readable memory ends and its skip gap
// is a no-access page: nothing after a line is read or written, walking
// down or up.
TEST(RgbToYuy2, SkipGapsAreNeverTouched) {
    FaultNote note;
    for (const KernelMember& m : Yuy2Members()) {
        for (unsigned width : {2u, 6u, 12u}) {
            for (bool bottomUp : {false, true}) {
                const unsigned lines = 3;
                GuardedLines src(SrcLineBytes(m, width), lines), dst(OutLineBytes(width), lines),
                    key(OutLineBytes(width), lines);
                ASSERT_TRUE(src.ok() && dst.ok() && key.ok());
                std::mt19937 rng(width * 3 + bottomUp);
                for (unsigned i = 0; i < lines; ++i) {
                    FillRandom(src.line(i), SrcLineBytes(m, width), m.depth, rng);
                    // The bytes before each destination and key line are set to 0x5C and must keep
                    // that value.
                    std::memset(dst.before(i), 0x5C, dst.beforeBytes());
                    std::memset(key.before(i), 0x5C, key.beforeBytes());
                }
                // A bottom-up walk starts at the last line in memory and uses each plane's
                // bottom-up skip.
                const unsigned first = bottomUp ? lines - 1 : 0;
                auto skip = [&](const GuardedLines& g) { return bottomUp ? g.bottomUpSkip() : g.topDownSkip(); };
                const std::string what = Describe(m, width) + (bottomUp ? ", bottom-up" : ", top-down");
                note.set(what + ", guarded gaps");
                ASSERT_EQ(Convert(m, src.line(first), dst.line(first), key.line(first), width, lines, skip(src), skip(dst),
                              skip(key)),
                          0)
                    << what;
                for (unsigned i = 0; i < lines; ++i) {
                    // Expected output per memory line: in either direction, each source line's
                    // output lands in the destination and key lines of the same index.
                    const LineOut want = Reference(m, src.line(i), width);
                    ASSERT_EQ(0, std::memcmp(dst.line(i), want.yuy2.data(), OutLineBytes(width))) << what << ", line " << i;
                    if (HasKey(m)) {
                        ASSERT_EQ(0, std::memcmp(key.line(i), want.keys.data(), OutLineBytes(width)))
                            << what << ", line " << i;
                    }
                    for (size_t b = 0; b < dst.beforeBytes(); ++b) ASSERT_EQ(dst.before(i)[b], 0x5C) << what;
                    for (size_t b = 0; b < key.beforeBytes(); ++b) ASSERT_EQ(key.before(i)[b], 0x5C) << what;
                }
            }
        }
    }
}

}  // namespace
