// Rational and OutputSettings: ratios compared by 64-bit cross products, the
// record's defaults, Set, assignment and equality with its skipped pairs.
#include <gtest/gtest.h>

#include "hal/output_settings.h"
#include "rational.h"

namespace {

// A board id with distinct nonzero fields, so flipping a single bit of it makes two records
// differ.
const GUID kBoardA = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

// Keeps size, board and masks fixed and varies only rate and aspect, so the rows that use it
// differ in those pairs alone.
OutputSettings Record(Rational rate, Rational aspect)
{
    OutputSettings s;
    s.Set(720, 486, &rate, &aspect, kBoardA, 0x01, 0x02, 0x03);
    return s;
}

TEST(RationalTest, ComparesRatiosByCrossProducts)
{
    // Equality compares num times the other den in 64 bits. 0/0 equals everything because both
    // products are 0. 65536/1 against 0/65536 would give 0 in 32 bits, but the 64-bit product is
    // nonzero, so they differ.
    const struct {
        Rational a, b;
        bool equal;
    } cases[] = {
        {{30000, 1001}, {30000, 1001}, true},
        {{30000, 1001}, {30, 1}, false},
        {{2, 4}, {1, 2}, true},
        {{0, 0}, {25, 1}, true},
        {{0, 0}, {-1, -1}, true},
        {{-1, -1}, {1, 1}, true},
        {{25, 1}, {50, 1}, false},
        // 65536 x 65536 wraps to 0 in 32 bits.
        {{65536, 1}, {0, 65536}, false},
        {{0x7FFFFFFF, 3}, {0x7FFFFFFF, 3}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.num << "/" << c.a.den << " vs " << c.b.num << "/" << c.b.den;
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(OutputSettingsTest, NewRecordSetAndAssignment)
{
    // A new record has width and height -1 and all ratios, the board and the masks at zero.
    const OutputSettings fresh;
    EXPECT_EQ(fresh.width, -1);
    EXPECT_EQ(fresh.height, -1);
    EXPECT_EQ(fresh.rate.num, 0);
    EXPECT_EQ(fresh.rate.den, 0);
    EXPECT_EQ(fresh.aspect.num, 0);
    EXPECT_EQ(fresh.aspect.den, 0);
    EXPECT_EQ(fresh.board, GUID{});
    EXPECT_EQ(fresh.frequencyMask, 0u);
    EXPECT_EQ(fresh.sizeMask, 0u);
    EXPECT_EQ(fresh.aspectMask, 0u);

    OutputSettings s;
    // Passing null for the rate or aspect stores -1/-1, which EqualityAndSkippedPairs treats as
    // not given.
    s.Set(1920, 1080, nullptr, nullptr, kBoardA, 0x10, 0x20, 0x30);
    EXPECT_EQ(s.width, 1920);
    EXPECT_EQ(s.height, 1080);
    EXPECT_EQ(s.rate.num, -1);
    EXPECT_EQ(s.rate.den, -1);
    EXPECT_EQ(s.aspect.num, -1);
    EXPECT_EQ(s.aspect.den, -1);
    EXPECT_EQ(s.board, kBoardA);
    EXPECT_EQ(s.frequencyMask, 0x10u);
    EXPECT_EQ(s.sizeMask, 0x20u);
    EXPECT_EQ(s.aspectMask, 0x30u);

    const Rational rate = {25, 1}, aspect = {768, 720};
    s.Set(720, 576, &rate, &aspect, GUID{}, 1, 2, 3);
    EXPECT_EQ(s.rate.num, 25);
    EXPECT_EQ(s.aspect.den, 720);

    OutputSettings copy;
    copy = s;
    // memcmp checks that assignment copies every byte of the record, and then that self-assignment
    // leaves it unchanged.
    EXPECT_EQ(0, memcmp(&copy, &s, sizeof s));
    copy = copy;
    EXPECT_EQ(0, memcmp(&copy, &s, sizeof s));
}

TEST(OutputSettingsTest, EqualityAndSkippedPairs)
{
    const Rational ntsc = {30000, 1001}, thirty = {30, 1}, none = {-1, -1};
    const Rational sd = {648, 720}, nine = {9, 10}, wide = {864, 720};
    const OutputSettings base = Record(ntsc, sd);

    // Copies base and applies one change, so each case differs from base in a single field.
    auto with = [&](auto change) {
        OutputSettings s = base;
        change(s);
        return s;
    };
    // A pair marked as not given is skipped only when both sides lack it; against a given value it
    // makes the records unequal. Only the denominator marks a pair as not given, so 5/-1 equals
    // 7/-1. Otherwise ratios compare by cross product, so 648/720 equals 9/10, and 0/0 equals any
    // rate.
    const struct {
        const char* name;
        OutputSettings a, b;
        bool equal;
    } cases[] = {
        {"same", base, base, true},
        {"width", base, with([](OutputSettings& s) { s.width = 721; }), false},
        {"height", base, with([](OutputSettings& s) { s.height = 480; }), false},
        {"rate 30000/1001 vs 30/1", base, Record(thirty, sd), false},
        {"aspect 648/720 vs 9/10 (same ratio)", base, Record(ntsc, nine), true},
        {"aspect 648/720 vs 864/720", base, Record(ntsc, wide), false},
        {"both rates not given", Record(none, sd), Record(none, sd), true},
        {"rate not given vs 30000/1001", Record(none, sd), base, false},
        {"30000/1001 vs rate not given", base, Record(none, sd), false},
        {"both aspects not given", Record(ntsc, none), Record(ntsc, none), true},
        {"aspect not given vs 648/720", Record(ntsc, none), base, false},
        // Only the denominators say "not given".
        {"rates 5/-1 and 7/-1", Record({5, -1}, sd), Record({7, -1}, sd), true},
        {"rate 0/0 equals any", Record({0, 0}, sd), base, true},
        {"board", base, with([](OutputSettings& s) { s.board.Data4[7] ^= 1; }), false},
        {"frequency mask", base, with([](OutputSettings& s) { s.frequencyMask = 0xFF; }), false},
        {"size mask", base, with([](OutputSettings& s) { s.sizeMask = 0x04; }), false},
        {"aspect mask", base, with([](OutputSettings& s) { s.aspectMask = 0x01; }), false},
    };
    // Checks that == and != agree on every case.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
    }
}

}  // namespace
