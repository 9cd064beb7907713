// CHal::ReadConfig: the user's "Board", "Frequency", "Size" and "Aspect",
// their defaults and the bits that say what was read.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "config_key_sandbox.h"
#include "hal/hal.h"

namespace {

// A Board value that differs from both kGarbage and the default the cases expect, so a successful
// read of Board shows up in the result.
const GUID kBoard = {0xA1B2C3D4, 0x1111, 0x2222, {0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA}};
const GUID kGarbage = {0xDEADBEEF, 0xDEAD, 0xBEEF, {1, 1, 1, 1, 1, 1, 1, 1}};

struct Config {
    // Each field starts at a value ReadConfig is never expected to produce here, so a field that
    // was left unwritten can be told apart from one that was given a default.
    GUID board = kGarbage;
    uint32_t frequency = 0x5A5A5A5A;
    uint32_t size = 0x5A5A5A5A;
    uint32_t aspect = 0x5A5A5A5A;
    // Passes all four fields and returns ReadConfig's result, the mask of the values it actually
    // read.
    int Read() { return CHal::ReadConfig(&board, &frequency, &size, &aspect); }
};

class ReadConfigTest : public testing::Test {
protected:
    // The sandboxed configuration key that the tests create, fill and remove in place of the real
    // one.
    ConfigKeySandbox key_;
};

TEST_F(ReadConfigTest, DefaultsWithoutKeyOrValues)
{
    // A missing key and an existing but empty key must behave the same: result 0, and every field
    // set to its default.
    for (bool keyExists : {false, true}) {
        if (keyExists) key_.CreateEmpty();
        Config c;
        EXPECT_EQ(c.Read(), 0);
        EXPECT_EQ(c.board, GUID{});
        EXPECT_EQ(c.frequency, 0xFFFFFFFFu);
        EXPECT_EQ(c.size, 0xFFFFFFFFu);
        EXPECT_EQ(c.aspect, 0xFFFFFFFFu);
    }
}

TEST_F(ReadConfigTest, NullPointerWritesNothing)
{
    // Size is stored so that a full call would have had something to read; with any one pointer
    // null, the call returns 0 and writes no field, not even a default.
    key_.SetMask("Size", 4);
    for (int missing = 0; missing < 4; ++missing) {
        Config c;
        const int result = CHal::ReadConfig(missing == 0 ? nullptr : &c.board,
                                            missing == 1 ? nullptr : &c.frequency,
                                            missing == 2 ? nullptr : &c.size,
                                            missing == 3 ? nullptr : &c.aspect);
        EXPECT_EQ(result, 0) << missing;
        EXPECT_EQ(c.board, kGarbage) << missing;
        EXPECT_EQ(c.frequency, 0x5A5A5A5Au) << missing;
        EXPECT_EQ(c.size, 0x5A5A5A5Au) << missing;
        EXPECT_EQ(c.aspect, 0x5A5A5A5Au) << missing;
    }
}

TEST_F(ReadConfigTest, ValuesAndResultBits)
{
    // The result bits seen across these cases are Board 0x1, Frequency 0x2, Size 0x4 and Aspect
    // 0x8, so "all four" gives 0xF.
    const struct {
        const char* name;
        void (*setUp)(ConfigKeySandbox&);
        int bits;
        GUID board;
        uint32_t frequency, size, aspect;
    } cases[] = {
        {"only Size", [](ConfigKeySandbox& k) { k.SetMask("Size", 4); }, 0x4, GUID{}, 0xFFFFFFFF, 4,
         0xFFFFFFFF},
        {"all four",
         [](ConfigKeySandbox& k) {
             k.SetBoard(kBoard);
             k.SetMask("Frequency", 0x12);
             k.SetMask("Size", 0x01);
             k.SetMask("Aspect", 0x02);
         },
         0xF, kBoard, 0x12, 0x01, 0x02},
        {"zero masks", [](ConfigKeySandbox& k) {
             // A stored zero still counts as read: the bits are 0x2 | 0x8 = 0xA, and both fields
             // become 0 rather than the default.
             k.SetMask("Frequency", 0);
             k.SetMask("Aspect", 0);
         },
         0xA, GUID{}, 0, 0xFFFFFFFF, 0},
        // Any type is taken as its bytes.
        {"string bytes", [](ConfigKeySandbox& k) { k.SetRaw("Aspect", "abc", 4, REG_SZ); }, 0x8,
         GUID{}, 0xFFFFFFFF, 0xFFFFFFFF, 0x00636261},
        // Too large for its field: not read, the default stays.
        {"17-byte Board", [](ConfigKeySandbox& k) { k.SetRaw("Board", std::vector<BYTE>(17, 0x42).data(), 17); },
         0x0, GUID{}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {"8-byte Frequency", [](ConfigKeySandbox& k) {
             // An oversized Frequency is skipped, but Size from the same key is still read, so the
             // result is 0x4 and not 0.
             k.SetRaw("Frequency", std::vector<BYTE>(8, 0x42).data(), 8);
             k.SetMask("Size", 2);
         },
         0x4, GUID{}, 0xFFFFFFFF, 2, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        // Each case starts from a removed key, so no value left by an earlier case can leak into
        // it.
        key_.RemoveKey();
        c.setUp(key_);
        Config got;
        EXPECT_EQ(got.Read(), c.bits) << c.name;
        EXPECT_EQ(got.board, c.board) << c.name;
        EXPECT_EQ(got.frequency, c.frequency) << c.name;
        EXPECT_EQ(got.size, c.size) << c.name;
        EXPECT_EQ(got.aspect, c.aspect) << c.name;
    }
}

}  // namespace
