// CHal::IsFormatAllowed: a device mode under the user's Frequency, Size and
// Aspect masks of the stored request.
#include <windows.h>

#include <gtest/gtest.h>

#include "core_engine_test_support.h"
#include "hal/hal.h"
#include "testbed_core_engine.h"
#include "vrx/ivrx_format.h"

namespace {

// These scan kinds go into scanType; FrameRateAndScan shows that the same rate with another scan
// falls under another Frequency bit.
constexpr int kInterlaced = 1;
constexpr int kProgressive = 2;

// A HAL whose stored request carries chosen masks.
class MaskedHal : public CHal {
public:
    // Writes the masks straight into the stored request, so IsFormatAllowed can be tested without
    // a configure.
    void SetMasks(uint32_t frequency, uint32_t size, uint32_t aspect)
    {
        request_.frequencyMask = frequency;
        request_.sizeMask = size;
        request_.aspectMask = aspect;
    }
};

struct Mode {
    int width, height, aspectX, aspectY, rateNum, rateDen, scan;
};

class ModeFilterTest : public testing::Test {
protected:
    // Each test must release every format it makes; Allowed releases its format before it returns.
    void TearDown() override { ExpectNoLiveTestbedObjects(); }

    // Builds a testbed format with the row's size, aspect, rate and scan, then sets all three
    // masks fresh on each call so no case depends on the one before. It returns IsFormatAllowed's
    // answer.
    int Allowed(const Mode& m, uint32_t frequency, uint32_t size, uint32_t aspect)
    {
        TestbedFormatDesc desc = TestbedFormat(m.width, m.height, 0x32595559, 16);
        desc.aspectX = m.aspectX;
        desc.aspectY = m.aspectY;
        desc.rateNum = m.rateNum;
        desc.rateDen = m.rateDen;
        desc.scanType = m.scan;
        IVrxFormat* format = nullptr;
        EXPECT_EQ(core_.CreateFormat(desc, &format), S_OK);
        hal_.SetMasks(frequency, size, aspect);
        const int result = hal_.IsFormatAllowed(format);
        // If CreateFormat failed, format stays null. IsFormatAllowed then gets null, which
        // NullFormatAndPreference shows it rejects.
        if (format) format->Release();
        return result;
    }

    TestbedCoreEngine core_{L"VrxCore.DLL"};
    MaskedHal hal_;
};

// With every bit set, a mask admits every mode, so each test below can vary a single mask.
constexpr uint32_t kAll = 0xFFFFFFFF;
const Mode kNtsc = {720, 486, 648, 720, 30000, 1001, kInterlaced};

TEST_F(ModeFilterTest, FrameRateAndScan)
{
    // A mode is rejected when a rate-and-scan row it matches has its bit clear. For example, 0/0
    // interlaced matches the rows of bits 0x01, 0x02 and 0x04. It passes with 0x07 but fails with
    // 0x03, because bit 0x04 is clear. 0/0 progressive passes with 0xF8 but fails with 0x78, which
    // clears bit 0x80.
    const struct {
        Mode mode;
        uint32_t frequency;
        int allowed;
    } cases[] = {
        {kNtsc, kAll, 1},
        {kNtsc, 0x01, 1},
        {kNtsc, 0x20, 0},
        {{720, 576, 768, 720, 25, 1, kProgressive}, 0x02, 0},
        {{720, 576, 768, 720, 25, 1, kInterlaced}, 0x02, 1},
        {{720, 576, 768, 720, 25, 1, kProgressive}, 0x10, 1},
        {{1920, 1080, 1, 1, 30000, 1001, kProgressive}, 0x20, 1},
        {{1920, 1080, 1, 1, 30000, 1001, kProgressive}, 0x01, 0},
        {{1920, 1080, 1, 1, 30, 1, kInterlaced}, 0x01, 1},
        {{1920, 1080, 1, 1, 24000, 1001, kInterlaced}, 0x04, 1},
        {{1920, 1080, 1, 1, 24, 1, kProgressive}, 0x08, 1},
        {{1280, 720, 1, 1, 60000, 1001, kProgressive}, 0x40, 1},
        {{1280, 720, 1, 1, 60, 1, kProgressive}, 0xBF, 0},
        {{1280, 720, 1, 1, 50, 1, kProgressive}, 0x7F, 0},
        {{1280, 720, 1, 1, 100, 2, kProgressive}, 0x7F, 0},  // 100/2 is 50/1
        // No row for these: never rejected for the rate.
        {{1920, 1080, 1, 1, 50, 1, kInterlaced}, 0, 1},
        {{1920, 1080, 1, 1, 60000, 1001, kInterlaced}, 0, 1},
        {{1920, 1080, 1, 1, 23, 1, kProgressive}, 0, 1},
        // 0/0 matches every row of its scan kind.
        {{720, 486, 648, 720, 0, 0, kInterlaced}, 0x07, 1},
        {{720, 486, 648, 720, 0, 0, kInterlaced}, 0x03, 0},
        {{720, 486, 648, 720, 0, 0, kInterlaced}, 0xF8, 0},
        {{1920, 1080, 1, 1, 0, 0, kProgressive}, 0xF8, 1},
        {{1920, 1080, 1, 1, 0, 0, kProgressive}, 0x78, 0},
        // 50 x 85899346 wraps to 4 in 32 bits: matches no row.
        {{1280, 720, 1, 1, 4, 85899346, kProgressive}, 0x7F, 1},
    };
    // Size and Aspect stay fully open, so only the Frequency mask decides.
    for (const auto& c : cases) {
        EXPECT_EQ(Allowed(c.mode, c.frequency, kAll, kAll), c.allowed)
            << c.mode.rateNum << "/" << c.mode.rateDen << " scan " << c.mode.scan << " mask "
            << std::hex << c.frequency;
    }
}

TEST_F(ModeFilterTest, SizeAndAspect)
{
    // Size bit 0x01 admits widths up to 720, so 720x576 passes and 721x576 does not. Bits 0x02 and
    // 0x04 each admit 1920x1080. Aspect 0x01 admits 648/720, 768/720 and anything equal to them by
    // cross product, such as 9/10 or 0/0. Aspect 0x02 admits 1/1. All three masks at zero reject
    // NTSC.
    const struct {
        Mode mode;
        uint32_t size, aspect;
        int allowed;
    } cases[] = {
        {{1920, 1080, 1, 1, 25, 1, kProgressive}, 0x04, kAll, 1},
        {{1920, 1080, 1, 1, 25, 1, kProgressive}, 0x02, kAll, 1},
        {{1920, 1080, 1, 1, 25, 1, kProgressive}, 0x01, kAll, 0},
        {kNtsc, 0x04, kAll, 0},
        {kNtsc, 0x01, kAll, 1},
        {{720, 576, 768, 720, 25, 1, kInterlaced}, 0x01, kAll, 1},   // exactly 720 counts as up to 720
        {{721, 576, 768, 720, 25, 1, kInterlaced}, 0x01, kAll, 0},
        {kNtsc, 0xFFFFFFF8, kAll, 0},                                // only the low bits count
        {kNtsc, kAll, 0x01, 1},
        {{720, 576, 768, 720, 25, 1, kInterlaced}, kAll, 0x01, 1},
        {{720, 486, 9, 10, 25, 1, kInterlaced}, kAll, 0x01, 1},       // 9/10 is 648/720
        {{640, 480, 1, 1, 25, 1, kInterlaced}, kAll, 0x01, 0},
        {{720, 486, 864, 720, 25, 1, kInterlaced}, kAll, 0x01, 0},
        {{640, 480, 1, 1, 25, 1, kInterlaced}, kAll, 0x02, 1},
        {kNtsc, kAll, 0x02, 0},
        {{720, 486, 0, 0, 25, 1, kInterlaced}, kAll, 0x01, 1},        // 0/0 equals both
        // 268435456 x 720 wraps to 0 in 32 bits.
        {{720, 486, 268435456, 0, 25, 1, kInterlaced}, kAll, 0x01, 0},
        {kNtsc, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Allowed(c.mode, kAll, c.size, c.aspect), c.allowed)
            << c.mode.width << "x" << c.mode.height << " " << c.mode.aspectX << "/" << c.mode.aspectY
            << " masks " << std::hex << c.size << " " << c.aspect;
    }
}

// A null format is never allowed, yet IsFormatPreferred with a null format returns 1.
TEST_F(ModeFilterTest, NullFormatAndPreference)
{
    hal_.SetMasks(kAll, kAll, kAll);
    EXPECT_EQ(hal_.IsFormatAllowed(nullptr), 0);
    const Rational rate = {1, 1};
    EXPECT_EQ(CHal::IsFormatPreferred(nullptr, &rate, nullptr), 1);
}

}  // namespace
