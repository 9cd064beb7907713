// The testbed core engine's controls for the converter's tests: failures
// after some calls, garbage in out pointers, key planes, padding, geometry
// beside log lines, and a log that says when it overflowed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core_engine_test_support.h"
#include "testbed_core_engine.h"
#include "testbed_core_fixture.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "vrx/ivrx_video_processor.h"

namespace {

constexpr DWORD kYuy2 = 0x32595559;
constexpr DWORD kBgra = 0x41524742;

// Each helper reports a failed call through EXPECT and still returns whatever the out pointer
// holds, so the tests check the result with ASSERT before they use it.
class TestbedControlsTest : public TestbedCoreFixture<> {
protected:
    IVrxFormat* Format(int width, int height, DWORD fourcc, int bitCount)
    {
        IVrxFormat* format = nullptr;
        EXPECT_EQ(core_.CreateFormat(TestbedFormat(width, height, fourcc, bitCount), &format), S_OK);
        return format;
    }
    IVrxImage* Image(IVrxFormat* format)
    {
        IVrxImage* image = nullptr;
        EXPECT_EQ(main_->CreateImage(format, 1, &image), S_OK);
        return image;
    }
    IVrxVideoProcessor2* Processor()
    {
        IVrxVideoProcessor2* processor = nullptr;
        EXPECT_EQ(main_->CreateObject("test", 1, nullptr, CLSID_VrxVideoProcessor2,
                                      reinterpret_cast<void**>(&processor)),
                  S_OK);
        return processor;
    }
};

TEST_F(TestbedControlsTest, AFailureCanWaitForItsCallAndLeaveGarbageBehind)
{
    IVrxFormat* format = Format(4, 2, kYuy2, 16);
    // The failure waits two calls and then covers one: the first two clones pass, the third fails,
    // and the fourth passes again.
    core_.FailAfter(TestbedCallFormatClone, 2, 1, E_ACCESSDENIED);
    core_.SetGarbageOnFailure(true);
    IVrxFormat* clones[4] = {};
    EXPECT_EQ(format->Clone(&clones[0]), S_OK);
    EXPECT_EQ(format->Clone(&clones[1]), S_OK);
    EXPECT_EQ(format->Clone(&clones[2]), E_ACCESSDENIED);
    // With garbage on, a failed call leaves kTestbedGarbage in its out pointer instead of null, so
    // clones[2] holds no object and is never released below.
    EXPECT_EQ(clones[2], kTestbedGarbage);
    EXPECT_EQ(format->Clone(&clones[3]), S_OK);
    // After Reset, a failed call clears its out pointer; starting it at 1 shows the clearing.
    core_.Reset();  // garbage off again
    // With no count or status given, one call fails with E_FAIL, as the next check shows.
    core_.FailNext(TestbedCallFormatClone);
    IVrxFormat* cleared = reinterpret_cast<IVrxFormat*>(1);
    EXPECT_EQ(format->Clone(&cleared), E_FAIL);
    EXPECT_EQ(cleared, nullptr);
    for (IVrxFormat* clone : {clones[0], clones[1], clones[3]}) clone->Release();
    format->Release();
}

TEST_F(TestbedControlsTest, EveryChosenCallFailsWithTheChosenStatus)
{
    IVrxFormat* format = Format(4, 2, kYuy2, 16);
    IVrxImage* image = Image(format);
    IVrxVideoProcessor2* processor = Processor();
    ASSERT_TRUE(image && processor);
    const RECT rect = {0, 0, 4, 2};
    struct Case {
        TestbedCall call;
        std::function<HRESULT()> run;
    };
    // Each case runs twice: with a count of 1, only the first run fails, and the second proves the
    // failure was used up. Two cases share TestbedCallFormatSet, so that one control covers both
    // SetRect and SetScanType.
    const Case cases[] = {
        {TestbedCallConvert, [&] { return processor->Convert(image, image); }},
        {TestbedCallBlit, [&] { return processor->Blit(0, image, &rect, image); }},
        {TestbedCallFill, [&] { return processor->Fill(0, 0, image); }},
        {TestbedCallImageGetFormat, [&] {
             // GetFormat hands back a reference, which is released so the fixture finds no live
             // object left.
             IVrxFormat* live = nullptr;
             HRESULT hr = image->GetFormat(&live);
             if (live) live->Release();
             return hr;
         }},
        {TestbedCallImageSetFormat, [&] { return image->SetFormat(format, 0); }},
        {TestbedCallImageGetAspect, [&] {
             int aspect[2];
             return image->GetAspect(aspect);
         }},
        {TestbedCallFormatSet, [&] { return format->SetRect(0, 0, 2, 2); }},
        {TestbedCallFormatSet, [&] { return format->SetScanType(2); }},
        {TestbedCallFormatGetRate, [&] {
             Rational rate;
             return format->GetRate(&rate);
         }},
    };
    for (const Case& c : cases) {
        core_.FailNext(c.call, 1, E_ACCESSDENIED);
        EXPECT_EQ(c.run(), E_ACCESSDENIED) << c.call;
        EXPECT_EQ(c.run(), S_OK) << c.call;
    }
    RECT after = {};
    format->GetRect(&after);
    EXPECT_EQ(after.right, 2);  // the successful SetRect only
    processor->Release();
    image->Release();
    format->Release();
}

TEST_F(TestbedControlsTest, ImageDataCanBeMadeToFaultOnAccess)
{
    IVrxFormat* format = Format(4, 2, kBgra, 32);
    IVrxImage* image = Image(format);
    ASSERT_NE(image, nullptr);
    // The failed GetData returns a pointer that cannot be read, unlike the one that the next,
    // normal GetData returns.
    core_.FailNext(TestbedCallImageData);
    BYTE* faulting = image->GetData();
    EXPECT_NE(faulting, image->GetData());
    EXPECT_TRUE(IsBadReadPtr(faulting, 1));
    image->Release();
    format->Release();
}

TEST_F(TestbedControlsTest, CoreImagesGetKeyPlanesOnlyWhenAskedAndOnlyInYuy2)
{
    IVrxFormat* yuy2 = Format(4, 2, kYuy2, 16);
    IVrxFormat* bgra = Format(4, 2, kBgra, 32);
    const struct {
        bool on;
        IVrxFormat* format;
        bool key;
    } cases[] = {{false, yuy2, false}, {true, yuy2, true}, {true, bgra, false}};
    for (const auto& c : cases) {
        core_.SetKeyPlanes(c.on);
        IVrxImage* image = Image(c.format);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetKeyData() != nullptr, c.key);
        image->Release();
    }
    yuy2->Release();
    bgra->Release();
}

TEST_F(TestbedControlsTest, PaddingAfterEachLineHoldsThePadByte)
{
    IVrxFormat* format = Format(3, 2, kYuy2, 16);
    IVrxImage* image = nullptr;
    // Three pixels at 16 bits make 6 bytes per line, so a pitch of 12 leaves 6 pad bytes after
    // each line. The true here gives the image a key plane, which the loop reads with the same
    // pitch and pad.
    ASSERT_EQ(core_.CreateImageWithPitch(format, true, 12, &image), S_OK);
    for (BYTE* plane : {image->GetData(), image->GetKeyData()})
        for (int y = 0; y < 2; ++y)
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(plane[y * 12 + i], i < 6 ? 0 : kTestbedPadByte) << y << " " << i;
    image->Release();
    format->Release();
}

TEST_F(TestbedControlsTest, LogLinesCarryGeometryAndTheLogSaysWhenItOverflowed)
{
    IVrxFormat* format = Format(4, 2, kYuy2, 16);
    // The rectangle shows only in the CreateImage line ({0,1,4,2}); the processor lines show just
    // the image sizes.
    format->SetRect(0, 1, 4, 2);
    IVrxImage* image = Image(format);
    IVrxVideoProcessor2* processor = Processor();
    ASSERT_TRUE(image && processor);
    // Clearing here drops the lines from making the image and the processor, so the log starts at
    // Fill.
    core_.ClearCallLog();
    const RECT rect = {0, 0, 4, 2};
    processor->Fill(0x80108010, 0, image);
    processor->Convert(image, image);
    processor->Blit(0, image, &rect, image);
    IVrxImage* second = Image(format);
    ASSERT_NE(second, nullptr);
    const std::vector<std::string> expected = {
        "Fill 80108010 0 | 4x2", "Convert | 4x2 -> 4x2", "Blit 0 {0,0,4,2} | 4x2 -> 4x2",
        "CreateImage 1 | 4x2 {0,1,4,2} YUY2 16"};
    // CallLog(true) adds each call's geometry after " | ", while the plain CallLog gives the same
    // lines without it.
    EXPECT_EQ(core_.CallLog(true), expected);
    EXPECT_EQ(core_.CallLog(), (std::vector<std::string>{"Fill 80108010 0", "Convert",
                                                         "Blit 0 {0,0,4,2}", "CreateImage 1"}));

    core_.ClearCallLog();
    // The log keeps 4096 lines. The 10 extra Fill calls are dropped and counted in one closing
    // "LogFull" line, which makes 4097.
    for (int i = 0; i < 4096 + 10; ++i) processor->Fill(0, 0, image);
    const std::vector<std::string> log = core_.CallLog();
    ASSERT_EQ(log.size(), 4097u);
    EXPECT_EQ(log.back(), "LogFull 10 lines dropped");
    second->Release();
    processor->Release();
    image->Release();
    format->Release();
}

}  // namespace
