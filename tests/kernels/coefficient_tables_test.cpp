// The table file, checked word by word against values recomputed from the
// colour-matrix formulas (Kr, Kb, the level scales and nearest-integer
// rounding), in every copy the kernel sources carry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "coefficient_tables.h"

namespace {

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2, whereas std::round would give -3, so
// negative weights land on the values the table holds.
int Nearest(double x) { return static_cast<int>(std::floor(x + 0.5)); }

// One half's values, recomputed.
struct HalfValues {
    // The luma bias in 1/64 units, with the half for rounding included: 16.5 * 64 = 1056 for full
    // range and 0.5 * 64 = 32 for studio.
    int yBias;
    int y[3], cb[3], cr[3];  // forward weights of R, G, B (Q15)
    int luma;                // inverse luma weight
    int bCb, gCb, gCr, rCr;  // inverse chroma weights
    int oB, oG, oR;          // inverse offsets
};

// When studio is true, RGB is taken as already being at studio levels, so Y keeps a scale of 1 and
// only chroma is rescaled by 224/219; when it is false, full-range RGB is squeezed into 219 luma
// steps and 224 chroma steps.
HalfValues Recompute(double kr, double kb, bool studio) {
    // The three luma weights sum to one; for BT.601, kg = 1 - 0.299 - 0.114 = 0.587.
    const double kg = 1 - kr - kb;
    const double yScale = studio ? 1.0 : 219.0 / 255;
    const double cScale = studio ? 224.0 / 219 : 224.0 / 255;
    HalfValues v;
    v.yBias = studio ? Nearest(0.5 * 64) : Nearest(16.5 * 64);
    const double y[3] = {kr, kg, kb};
    const double cb[3] = {-kr, -kg, 1 - kb};
    const double cr[3] = {1 - kr, -kg, -kb};
    for (int i = 0; i < 3; ++i) {
        // Q15 weights, for example BT.601 studio R: 0.299 * 32768 = 9797.6, which rounds to 9798
        // as checked below.
        v.y[i] = Nearest(y[i] * yScale * 32768);
        // Dividing by 2(1 - kb) limits B - Y to ±0.5. For BT.601 full-range G: -0.587 / 1.772 *
        // 224/255 * 32768 = -9535.2, which rounds to -9535.
        v.cb[i] = Nearest(cb[i] / (2 * (1 - kb)) * cScale * 32768);
        v.cr[i] = Nearest(cr[i] / (2 * (1 - kr)) * cScale * 32768);
    }
    // Undoes the forward chroma scale; the inverse luma scale is applied separately through
    // v.luma.
    const double invScale = studio ? 219.0 / 224 : 255.0 / 224;
    const double bCb = 2 * (1 - kb) * invScale;
    const double rCr = 2 * (1 - kr) * invScale;
    const double gCb = -2 * (1 - kb) * kb / kg * invScale;
    const double gCr = -2 * (1 - kr) * kr / kg * invScale;
    // Full-range weights use Q13 because bCb is about 2.017 there: in Q14 that would be about
    // 33050, beyond a signed 16-bit word, while in Q13 it is 16525.
    const double q = studio ? 16384 : 8192;
    // Studio is 1.0 * 16384 = 16384; full range is 255/219 * 16384 = 19077.
    v.luma = Nearest((studio ? 1.0 : 255.0 / 219) * 16384);
    v.bCb = Nearest(bCb * q);
    v.gCb = Nearest(gCb * q);
    v.gCr = Nearest(gCr * q);
    v.rCr = Nearest(rCr * q);
    // The offset removes the 128 centring of chroma, and for full range also the 16 black level.
    // Studio offsets are in 1/64 units plus 32 for rounding, full-range ones in 1/32 units plus
    // 16. For BT.601 studio B: -128 * 1.73245 * 64 + 32 = -14160.
    auto offset = [&](double chromaWeights) {
        return studio ? Nearest(-128 * chromaWeights * 64 + 32)
                      : Nearest((-16 * 255.0 / 219 - 128 * chromaWeights) * 32 + 16);
    };
    v.oB = offset(bCb);
    // G depends on both Cb and Cr, so its offset uses the sum of the two weights.
    v.oG = offset(gCb + gCr);
    v.oR = offset(rCr);
    return v;
}

// The low 64 bits of an entry as four words.
struct Words {
    int w[4];
};
// Dwords splits two 32-bit values into their low and high words. Quad keeps the low 16 bits of
// each value, so a negative weight becomes its two's-complement word, for example -9535 becomes
// 0xDAC1.
Words Dwords(int a, int b) { return {{a & 0xFFFF, (a >> 16) & 0xFFFF, b & 0xFFFF, (b >> 16) & 0xFFFF}}; }
Words Quad(int a, int b, int c, int d) { return {{a & 0xFFFF, b & 0xFFFF, c & 0xFFFF, d & 0xFFFF}}; }

// The 42 entries of one half, in file order, from the recomputed values.
std::vector<Words> ExpectedHalf(const HalfValues& v) {
    // One half holds 4 bias entries, 12 forward rows, 2 inverse-luma entries and 4 × 6 inverse
    // entries, 42 in all.
    std::vector<Words> e;
    e.push_back(Dwords(v.yBias, 0));                 // kYBias1
    e.push_back(Dwords(v.yBias, v.yBias));           // kYBias2
    // 128.5 * 64 = 8224 is the same chroma bias that C444 adds below.
    e.push_back(Dwords(Nearest(128.5 * 64), Nearest(128.5 * 64)));    // kChromaBias444
    e.push_back(Dwords(Nearest(128.5 * 128), Nearest(128.5 * 128)));  // kChromaBias422
    // The orders of the forward blocks and of the inverse blocks, in file order.
    const char* const orders[4] = {"bgra", "rgba", "abgr", "argb"};
    // Each order gives three rows, Y, Cb and Cr; every letter picks the R, G or B weight and 'a'
    // gets 0. For example, the "bgra" Y row is (y[2], y[1], y[0], 0).
    for (const char* order : orders) {
        for (const int* row : {v.y, v.cb, v.cr}) {
            int w[4];
            for (int p = 0; p < 4; ++p) {
                const char c = order[p];
                w[p] = c == 'r' ? row[0] : c == 'g' ? row[1] : c == 'b' ? row[2] : 0;
            }
            e.push_back(Quad(w[0], w[1], w[2], w[3]));
        }
    }
    e.push_back(Dwords(v.luma, 0));          // kInvY1
    e.push_back(Quad(v.luma, 0, v.luma, 0));  // kInvY2
    for (const char* order : orders) {
        int cb[4], cr[4], off[4];
        for (int p = 0; p < 4; ++p) {
            // B uses only Cb and R uses only Cr, while G takes both; the alpha position gets zeros
            // everywhere.
            switch (order[p]) {
                case 'b': cb[p] = v.bCb, cr[p] = 0, off[p] = v.oB; break;
                case 'g': cb[p] = v.gCb, cr[p] = v.gCr, off[p] = v.oG; break;
                case 'r': cb[p] = 0, cr[p] = v.rCr, off[p] = v.oR; break;
                default: cb[p] = 0, cr[p] = 0, off[p] = 0; break;
            }
        }
        e.push_back(Quad(cb[0], cr[0], cb[1], cr[1]));  // CbCr01
        e.push_back(Quad(cb[2], cr[2], cb[3], cr[3]));  // CbCr23
        // The same pairs as CbCr01, with Cr and Cb swapped within each pixel.
        e.push_back(Quad(cr[0], cb[0], cr[1], cb[1]));  // CrCb01
        e.push_back(Quad(cr[2], cb[2], cr[3], cb[3]));  // CrCb23
        e.push_back(Dwords(off[0], off[1]));            // Offset01
        e.push_back(Dwords(off[2], off[3]));            // Offset23
    }
    return e;
}

const HalfValues k601Studio = Recompute(0.299, 0.114, true);
const HalfValues k601Full = Recompute(0.299, 0.114, false);
const HalfValues k709Studio = Recompute(0.2126, 0.0722, true);
const HalfValues k709Full = Recompute(0.2126, 0.0722, false);

// The tails are compared as literal values, not recomputed; the 8-bit copies carry 4 tail entries
// and the 16-bit copies carry 5.
std::vector<Words> ExpectedTail8() {
    return {Dwords(255, 255), Dwords(32897, 32897), Quad(4080, 4080, 4080, 4080), Quad(510, 510, 510, 510)};
}
std::vector<Words> ExpectedTail16() {
    return {Dwords(255, 255), Quad(0x8081, 0x8081, 0x8081, 0x8081), Quad(0x8001, 0x8001, 0x8001, 0x8001),
            Quad(0x8001, 0x8001, 0x8001, 0), Quad(0, 0x8001, 0x8001, 0x8001)};
}

// The whole file in entry order: 64-bit forms of BT.601 and BT.709, 128-bit
// forms of both, then the tail in the source's form.
struct ExpectedEntry {
    Words value;
    bool wide;  // 128-bit form
    std::string what;
};
// Every 64-bit entry comes before every 128-bit one; within a form the order is 601 studio, 601
// full, 709 studio, 709 full, giving 2 × 4 × 42 = 336 entries, followed by the tail.
std::vector<ExpectedEntry> ExpectedFile(const std::vector<Words>& tail, bool wideTail) {
    std::vector<ExpectedEntry> file;
    const struct {
        const HalfValues* v;
        const char* name;
    } halves[4] = {{&k601Studio, "BT.601 Studio"}, {&k601Full, "BT.601 Full"},
                   {&k709Studio, "BT.709 Studio"}, {&k709Full, "BT.709 Full"}};
    for (bool wide : {false, true}) {
        for (const auto& half : halves) {
            const std::vector<Words> entries = ExpectedHalf(*half.v);
            for (size_t i = 0; i < entries.size(); ++i)
                file.push_back({entries[i], wide,
                                std::string(half.name) + (wide ? " 128-bit" : " 64-bit") + " entry " +
                                    std::to_string(i + 1)});
        }
    }
    for (size_t i = 0; i < tail.size(); ++i)
        file.push_back({tail[i], wideTail, "tail entry " + std::to_string(i + 1)});
    return file;
}

struct Copy {
    const char* name;
    const void* file;
    size_t bytes;
    std::vector<Words> tail;
    bool wideTail;
};

std::vector<Copy> Copies() {
    // The MMX copies carry their tail in 64-bit form and the SSE2 copies carry it in 128-bit form.
    return {{"Mmx 8-bit", &kTableFileMmx8, sizeof kTableFileMmx8, ExpectedTail8(), false},
            {"Sse2 8-bit", &kTableFileSse2_8, sizeof kTableFileSse2_8, ExpectedTail8(), true},
            {"Mmx 16-bit", &kTableFileMmx16, sizeof kTableFileMmx16, ExpectedTail16(), false},
            {"Sse2 16-bit", &kTableFileSse2_16, sizeof kTableFileSse2_16, ExpectedTail16(), true}};
}

// The published values are the nearest integers of the formulas (spot check
// against the table of weights, so a mistake in Recompute cannot hide one in the file).
TEST(CoefficientTables, FormulasGiveThePublishedWeights) {
    EXPECT_EQ(k601Studio.y[0], 9798);
    EXPECT_EQ(k601Studio.cr[1], -14033);
    EXPECT_EQ(k601Full.cb[1], -9535);
    EXPECT_EQ(k709Studio.y[1], 23436);
    EXPECT_EQ(k709Full.cr[2], -1320);
    EXPECT_EQ(k601Full.luma, 19077);
    EXPECT_EQ(k601Studio.bCb, 28384);
    EXPECT_EQ(k709Full.gCr, -4366);
    EXPECT_EQ(k601Studio.oB, -14160);
    EXPECT_EQ(k601Full.oG, 4354);
    EXPECT_EQ(k709Studio.oR, -12581);
    EXPECT_EQ(k709Full.oB, -9233);
}

// Every word of every entry of every copy: the four sets in both forms and the tail.
TEST(CoefficientTables, EveryEntryOfEveryCopyEqualsItsFormula) {
    for (const Copy& copy : Copies()) {
        SCOPED_TRACE(copy.name);
        const std::vector<ExpectedEntry> expected = ExpectedFile(copy.tail, copy.wideTail);
        // Each entry takes 16 bytes in either form; Mmx 8-bit, for example, is (336 + 4) × 16 =
        // 5440 bytes.
        ASSERT_EQ(copy.bytes, expected.size() * 16);
        const uint8_t* raw = static_cast<const uint8_t*>(copy.file);
        for (size_t e = 0; e < expected.size(); ++e) {
            uint16_t actual[8];
            std::memcpy(actual, raw + e * 16, 16);
            const ExpectedEntry& x = expected[e];
            for (int i = 0; i < 8; ++i) {
                // In a 64-bit entry the upper four words are zero; a 128-bit entry repeats the low
                // four words there.
                const int want = i < 4 ? x.value.w[i] : x.wide ? x.value.w[i - 4] : 0;
                EXPECT_EQ(actual[i], want) << x.what << ", word " << i;
            }
        }
    }
}

// The 128-bit entries are aligned memory operands of the SSE2 routines.
TEST(CoefficientTables, EveryCopyStartsOnA16ByteBoundary) {
    for (const Copy& copy : Copies())
        EXPECT_EQ(reinterpret_cast<uintptr_t>(copy.file) % 16, 0u) << copy.name;
}

// The named fields the routines read sit at the entries the layout gives them.
TEST(CoefficientTables, NamedEntriesSitAtTheirPlaces) {
    const auto& f = kTableFileSse2_16;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(&f);
    // The entry index of a field is its byte distance from the start of the file divided by 16.
    auto index = [&](const void* p) { return (static_cast<const uint8_t*>(p) - base) / 16; };
    constexpr size_t kSet = 84, kHalf = 42;
    EXPECT_EQ(index(&f.bt601x64.Studio.kYBias1), 0u);
    EXPECT_EQ(index(&f.bt709x64.Studio.kYBias1), kSet);
    EXPECT_EQ(index(&f.bt601x128.Studio.kYBias1), 2 * kSet);
    // The Full half of the fourth set: 3 × 84 + 42 = 294.
    EXPECT_EQ(index(&f.bt709x128.Full.kYBias1), 3 * kSet + kHalf);
    EXPECT_EQ(index(&f.tail), 4 * kSet);
    const CoefHalf& h = f.bt709x128.Full;
    const size_t h0 = index(&h);
    EXPECT_EQ(index(&h.kChromaBias422) - h0, 3u);
    EXPECT_EQ(index(&h.kFwdBgra[0]) - h0, 4u);
    EXPECT_EQ(index(&h.kFwdRgba[0]) - h0, 7u);
    EXPECT_EQ(index(&h.kFwdAbgr[0]) - h0, 10u);
    // The Cr row of the fourth forward block: 4 bias entries + 3 blocks × 3 rows + 2 = 15.
    EXPECT_EQ(index(&h.kFwdArgb[2]) - h0, 15u);
    EXPECT_EQ(index(&h.kInvY2) - h0, 17u);
    EXPECT_EQ(index(&h.kInvBgra.CbCr01) - h0, 18u);
    EXPECT_EQ(index(&h.kInvRgba.CbCr01) - h0, 24u);
    // The third inverse block starts at 18 + 2 × 6 = 30, and CrCb23 is its fourth entry, so 33.
    EXPECT_EQ(index(&h.kInvAbgr.CrCb23) - h0, 33u);
    EXPECT_EQ(index(&h.kInvArgb.Offset23) - h0, 41u);
    EXPECT_EQ(index(&f.tail.kOut16ScaleAlphaFirst) - index(&f.tail), 4u);
}

// ---- properties of the values, read from the table file itself ----------

struct Fwd {
    int y[3], cb[3], cr[3], yBias;  // R, G, B
};
// The Bgra rows of a half hold B, G, R at positions 0, 1, 2.
Fwd Read(const CoefHalf& h) {
    Fwd f;
    for (int i = 0; i < 3; ++i) {
        f.y[i] = h.kFwdBgra[0].w[2 - i];
        f.cb[i] = h.kFwdBgra[1].w[2 - i];
        f.cr[i] = h.kFwdBgra[2].w[2 - i];
    }
    // Casting the low word to uint16_t stops it from being sign-extended before the high word is
    // ORed in.
    f.yBias = static_cast<uint16_t>(h.kYBias2.w[0]) | (h.kYBias2.w[1] << 16);
    return f;
}
int Sum(const int w[3]) { return w[0] + w[1] + w[2]; }
// Q15 products shifted right by 9 leave 1/64 units; the bias, already holding the half for
// rounding, is added, and a shift by 6 gives the integer. For full-range black: 1056 >> 6 = 16.
int YOf(const Fwd& f, int r, int g, int b) { return (((f.y[0] * r + f.y[1] * g + f.y[2] * b) >> 9) + f.yBias) >> 6; }
// 8224 = 128.5 × 64. A row summing to -1 still maps grey 255 to 128, since (-255 >> 9) = -1 and
// 8223 >> 6 = 128.
int C444(const int w[3], int r, int g, int b) { return (((w[0] * r + w[1] * g + w[2] * b) >> 9) + 8224) >> 6; }

TEST(CoefficientTables, RowSums) {
    const auto& f = kTableFileMmx8;
    const Fwd s601 = Read(f.bt601x64.Studio), f601 = Read(f.bt601x64.Full);
    const Fwd s709 = Read(f.bt709x64.Studio), f709 = Read(f.bt709x64.Full);
    // Rounding leaves the BT.601 studio luma row one above 32768, while BT.709 studio sums exactly
    // to 32768.
    EXPECT_EQ(Sum(s601.y), 32769);
    EXPECT_EQ(Sum(s709.y), 32768);
    EXPECT_EQ(Sum(f601.y), Sum(f709.y) - 1);
    for (const Fwd* x : {&s601, &f601, &s709, &f709}) EXPECT_EQ(Sum(x->cb), 0);
    EXPECT_EQ(Sum(s601.cr), 0);
    EXPECT_EQ(Sum(s709.cr), 0);
    // The full-range Cr rows round to a sum of -1; C444 shows that grey still comes out as 128.
    EXPECT_EQ(Sum(f601.cr), -1);
    EXPECT_EQ(Sum(f709.cr), -1);
}

TEST(CoefficientTables, BlackWhiteAndGreyLevels) {
    const auto& f = kTableFileSse2_8;
    for (const CoefSet* set : {&f.bt601x128, &f.bt709x128}) {
        const Fwd studio = Read(set->Studio), full = Read(set->Full);
        EXPECT_EQ(YOf(full, 0, 0, 0), 16);
        EXPECT_EQ(YOf(full, 255, 255, 255), 235);
        EXPECT_EQ(YOf(studio, 16, 16, 16), 16);
        EXPECT_EQ(YOf(studio, 235, 235, 235), 235);
        // Every grey level 0..255 must give a neutral 128 for both Cb and Cr, in both ranges and
        // both matrices.
        for (int grey = 0; grey <= 255; ++grey) {
            for (const Fwd* x : {&studio, &full}) {
                EXPECT_EQ(C444(x->cb, grey, grey, grey), 128) << grey;
                EXPECT_EQ(C444(x->cr, grey, grey, grey), 128) << grey;
            }
        }
    }
}

TEST(CoefficientTables, KeyAndAlphaScales) {
    // The first word is read as unsigned, because the scale can exceed the signed 16-bit range.
    const int keyScale = static_cast<uint16_t>(kTableFileMmx8.tail.kKeyScale.w[0]);
    const int keyToAlpha = static_cast<uint16_t>(kTableFileMmx8.tail.kKeyToAlpha.w[0]);
    // With a shifted left by 5, multiplied by the scale and shifted right by 16, alpha 255 maps to
    // 4096 and 128 maps to 2056.
    auto key = [&](int a) { return ((a << 5) * keyScale) >> 16; };
    EXPECT_EQ(key(255), 4096);
    EXPECT_EQ(key(128), 2056);
    EXPECT_EQ(key(0), 0);
    // keyToAlpha takes the full key of 4096 back to alpha 255.
    EXPECT_EQ((4096 * keyToAlpha) >> 16, 255);
}

}  // namespace
