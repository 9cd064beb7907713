// The converter's own state: its video processors, the cached images and
// when each is dropped, every failure path with the references balanced
// (failing calls leave garbage in their out pointers here), the even-width
// copy, and what Close leaves.
#include <algorithm>

#include "convert_fixture.h"

namespace {

class ConverterStateTest : public ConvertFixture {
protected:
    int CreatedImages() const
    {
        const std::vector<std::string> log = Log(false);
        return static_cast<int>(std::count(log.begin(), log.end(), "CreateImage 1"));
    }
    LONG Live(TestbedKind kind) const { return core_.LiveObjects(kind); }
    // Images alive beyond the test's own.
    LONG ConverterImages() const { return Live(TestbedKindImage) - static_cast<LONG>(images_.size()); }

    std::vector<BYTE> host_ = std::vector<BYTE>(64 * 48 * 4, 0x40);
};

TEST_F(ConverterStateTest, IntakeReusesItsImagesUntilTheModeChangesOrTheDeviceIsReopened)
{
    IVrxImage* dst = Image(Yuy2(72, 50));
    struct Step {
        const char* name;
        DWORD flags;
        int reopened;  // -1: no Start before the call
        int created;   // images made by the call
    };
    const Step steps[] = {
        {"first call: source, intermediate, scaled", 0x29, -1, 3},
        {"same mode", 0x29, -1, 0},
        {"configured, not reopened", 0x29, 0, 0},
        {"other FourCC: all made again", 0x28, -1, 3},
        {"other order, same FourCC", 0x2A, -1, 0},
        {"other mode: all made again", 0x39, -1, 3},
        {"reopened: all made again", 0x39, 1, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.reopened >= 0) {
            EXPECT_EQ(convert_->Start(s.reopened), 1);
        }
        core_.ClearCallLog();
        ASSERT_EQ(convert_->OutputPixels(dst, host_.data(), 64, 48, 1, 1, s.flags, 32), S_OK);
        EXPECT_EQ(CreatedImages(), s.created);
        EXPECT_EQ(ConverterImages(), 3);
    }
}

// Every intake call records its mode, a call that then fails too: the next
// call in that mode keeps what the failed one made.
TEST_F(ConverterStateTest, TheIntakeRecordsItsModeEvenWhenTheFrameFails)
{
    IVrxImage* dst = Image(Yuy2(72, 50));
    core_.FailNext(TestbedCallConvert, 1, E_ACCESSDENIED);
    EXPECT_EQ(convert_->OutputPixels(dst, host_.data(), 64, 48, 1, 1, 0x29, 32), E_ACCESSDENIED);
    core_.ClearCallLog();
    EXPECT_EQ(convert_->OutputPixels(dst, host_.data(), 64, 48, 1, 1, 0x29, 32), S_OK);
    EXPECT_EQ(CreatedImages(), 0);
}

// Output itself records no mode: a direct caller with a scaled mode gets
// new intermediates for every frame, and an odd width a new even-width copy.
TEST_F(ConverterStateTest, DirectCallersOfOutputRebuildTheIntermediatesEveryFrame)
{
    IVrxImage* src = Source(Bgra(63, 48));
    IVrxImage* dst = Image(Yuy2(72, 50));
    for (int frame = 0; frame < 2; ++frame) {
        core_.ClearCallLog();
        ASSERT_EQ(convert_->Output(src, dst, ScaleFixAspect), S_OK);
        EXPECT_EQ(CreatedImages(), 3) << frame;  // even width, YUY2, scaled
    }
    // With the mode that is recorded (none yet), they are kept.
    ASSERT_EQ(convert_->Output(src, Image(Yuy2(64, 48)), ScaleNone), S_OK);
    core_.ClearCallLog();
    ASSERT_EQ(convert_->Output(src, Image(Yuy2(64, 48)), ScaleNone), S_OK);
    EXPECT_EQ(CreatedImages(), 0);
}

TEST_F(ConverterStateTest, MissingArgumentsAreRefusedAndNothingIsMade)
{
    IVrxImage* src = Source(Bgra(64, 48));
    IVrxImage* dst = Image(Yuy2(64, 48));
    IVrxImage* padded = nullptr;
    core_.ClearCallLog();
    EXPECT_EQ(convert_->Output(nullptr, dst, 0), E_INVALIDARG);
    EXPECT_EQ(convert_->Output(src, nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(convert_->Output(Source(ImageShape(64, 48, kFourccBgra, 24)), dst, 0), E_INVALIDARG);
    EXPECT_EQ(convert_->Output(Source(Yuy2(64, 48)), dst, 0), E_INVALIDARG);
    EXPECT_EQ(convert_->PadToEvenWidth(nullptr, &padded), E_INVALIDARG);
    EXPECT_EQ(convert_->PadToEvenWidth(src, nullptr), E_INVALIDARG);
    EXPECT_EQ(convert_->CreateImage(nullptr, 1, nullptr), E_FAIL);
    EXPECT_EQ(convert_->OutputPixels(nullptr, host_.data(), 64, 48, 1, 1, 0x29, 32), E_INVALIDARG);
    EXPECT_EQ(convert_->OutputPixels(dst, nullptr, 64, 48, 1, 1, 0x29, 32), E_INVALIDARG);
    EXPECT_EQ(Log(false), std::vector<std::string>{});
}

TEST_F(ConverterStateTest, WithTheFirstProcessorClassRefusedTheSecondDoesTheWork)
{
    // The second library makes the first class too: both must refuse it.
    core_.FailNext(TestbedCallCreateVideoProcessor2, -1);
    eng_.FailNext(TestbedCallCreateVideoProcessor2, -1);
    IVrxImage* src = Source(Bgra(64, 48));
    IVrxImage* dst = Image(Yuy2(72, 50));
    ASSERT_EQ(convert_->Output(src, dst, ScaleForceFit), S_OK);
    EXPECT_EQ(Live(TestbedKindVideoProcessor2), 0);
    EXPECT_EQ(Live(TestbedKindVideoProcessor), 1);
    const std::vector<std::string> log = Log(false);
    EXPECT_TRUE(Logged(log, "CreateObject .\\Convert 509 0 " + TestbedGuidText(CLSID_VrxVideoProcessor)));
    EXPECT_TRUE(Logged(log, "Fill 80108010 0"));
    EXPECT_TRUE(Logged(log, "Convert"));
    EXPECT_EQ(FirstLogged(log, "Blit"), "Blit 0 {3,0,69,50}");
}

// Every failure of the core engine comes back as its status, with whatever
// the converter had already cached kept and nothing else held.
TEST_F(ConverterStateTest, CoreEngineFailuresComeBackAndEarlierCachesStay)
{
    struct Case {
        const char* name;
        TestbedCall call;
        int skip;            // calls of that kind that still succeed
        int cachedAfter;     // converter images alive after the failure
        const char* absent;  // a call the failure must prevent, or ""
    };
    const Case cases[] = {
        {"source image", TestbedCallCreateImage, 0, 0, "Convert"},
        {"intermediate", TestbedCallCreateImage, 1, 1, "Convert"},
        {"scaled image", TestbedCallCreateImage, 2, 2, "Convert"},
        {"frame format clone", TestbedCallFormatClone, 0, 0, "CreateImage"},
        {"intermediate format clone", TestbedCallFormatClone, 1, 1, "Convert"},
        {"scaled format clone", TestbedCallFormatClone, 2, 2, "Convert"},
        {"a format setter", TestbedCallFormatSet, 3, 0, "CreateImage"},
        {"frame format", TestbedCallImageGetFormat, 0, 0, "CreateImage"},
        {"scaling", TestbedCallConvert, 0, 3, "Blit"},
        // The intake's copy and the black fill reach the pixels first; then a worker's read faults.
        {"the pixels (a failed conversion is not scaled)", TestbedCallImageData, 2, 2, "Convert"},
        {"the aspect", TestbedCallImageGetAspect, 0, 1, "Convert"},
        {"blit", TestbedCallBlit, 0, 3, ""},
    };
    IVrxImage* dst = Image(Yuy2(72, 50));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        convert_->Start(1);
        core_.Reset();
        core_.SetGarbageOnFailure(true);
        core_.FailAfter(c.call, c.skip, 1, E_ACCESSDENIED);
        // A fault in a worker and an aspect that cannot be read are the converter's own E_FAIL.
        const bool own = c.call == TestbedCallImageData || c.call == TestbedCallImageGetAspect;
        const HRESULT expected = own ? E_FAIL : E_ACCESSDENIED;
        EXPECT_EQ(convert_->OutputPixels(dst, host_.data(), 64, 48, 1, 1, 0x29, 32), expected);
        EXPECT_EQ(ConverterImages(), c.cachedAfter);
        if (*c.absent) {
            EXPECT_EQ(FirstLogged(Log(false), c.absent), "") << c.absent;
        }
        // The next frame works, making only what is missing.
        core_.ClearCallLog();
        EXPECT_EQ(convert_->OutputPixels(dst, host_.data(), 64, 48, 1, 1, 0x29, 32), S_OK);
        EXPECT_EQ(CreatedImages(), 3 - c.cachedAfter);
    }
}

// The scaled path fills the frame black only after the scaling worked: a
// failed scaling leaves the frame as it was.
TEST_F(ConverterStateTest, AFailedScalingLeavesTheFrameUntouched)
{
    IVrxImage* src = Source(Bgra(64, 48));
    IVrxImage* dst = Image(Yuy2(72, 50).Pad(4));
    memset(dst->GetData(), 0x33, static_cast<size_t>(dst->GetPitch()) * 50);
    const std::vector<BYTE> before = Snapshot(dst);
    core_.FailNext(TestbedCallConvert, 1, E_ACCESSDENIED);
    EXPECT_EQ(convert_->Output(src, dst, ScaleForceFit), E_ACCESSDENIED);
    EXPECT_EQ(Snapshot(dst), before);
}

TEST_F(ConverterStateTest, WithNoProcessorToBeHadNothingIsHeldAndTheNextCallTriesAgain)
{
    IVrxImage* src = Source(Bgra(64, 48));
    IVrxImage* dst = Image(Yuy2(64, 48));
    for (TestbedCoreEngine* lib : {&core_, &eng_}) {
        lib->SetGarbageOnFailure(true);
        lib->FailNext(TestbedCallCreateObject, -1, E_ACCESSDENIED);
    }
    EXPECT_EQ(convert_->Output(src, dst, ScaleNone), E_ACCESSDENIED);
    EXPECT_EQ(Live(TestbedKindVideoProcessor2) + Live(TestbedKindVideoProcessor), 0);
    core_.Reset();
    eng_.Reset();
    EXPECT_EQ(convert_->Output(src, dst, ScaleNone), S_OK);
    EXPECT_EQ(Live(TestbedKindVideoProcessor2), 1);
}

TEST_F(ConverterStateTest, CentredPlacementPassesOnAFrameThatRefusesItsFormat)
{
    IVrxImage* src = Source(Bgra(64, 48));
    IVrxImage* dst = Image(Yuy2(72, 50));
    core_.FailNext(TestbedCallImageSetFormat, 1, E_ACCESSDENIED);
    EXPECT_EQ(convert_->Output(src, dst, ScaleCenter), E_ACCESSDENIED);
    EXPECT_EQ(FirstLogged(Log(false), "Unused"), "");
}

TEST_F(ConverterStateTest, CreateImageReplacesWhatItsOutPointerHeld)
{
    IVrxFormat* format = nullptr;
    ASSERT_EQ(core_.CreateFormat(TestbedFormat(32, 8, kFourccBgra, 32), &format), S_OK);
    IVrxImage* image = nullptr;
    ASSERT_EQ(convert_->CreateImage(format, 1, &image), S_OK);
    ASSERT_EQ(convert_->CreateImage(format, 1, &image), S_OK);
    EXPECT_EQ(Live(TestbedKindImage), 1);
    core_.SetGarbageOnFailure(true);
    core_.FailNext(TestbedCallCreateImage, 1, E_OUTOFMEMORY);
    EXPECT_EQ(convert_->CreateImage(format, 1, &image), E_OUTOFMEMORY);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(Live(TestbedKindImage), 0);
    format->Release();
}

TEST_F(ConverterStateTest, AnOddWidthIsPaddedWithOneDarkPixelAtEitherDepth)
{
    struct Case {
        int bitCount;
        std::vector<BYTE> pad;
    };
    const Case cases[] = {
        {32, {0x10, 0x10, 0x10, 0x00}},
        {64, {0x00, 0x08, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitCount);
        convert_->ReleaseImages();
        IVrxImage* src = Source(ImageShape(641, 3, kFourccArgb, c.bitCount));
        IVrxImage* padded = nullptr;
        ASSERT_EQ(convert_->PadToEvenWidth(src, &padded), S_OK);
        SIZE size = {};
        padded->GetSize(&size);
        EXPECT_EQ(size.cx, 642);
        EXPECT_EQ(size.cy, 3);
        EXPECT_EQ(padded->GetFourCC(), kFourccArgb);
        const size_t line = 641 * c.bitCount / 8;
        for (int y = 0; y < 3; ++y) {
            const BYTE* from = src->GetData() + y * src->GetPitch();
            const BYTE* to = padded->GetData() + y * padded->GetPitch();
            EXPECT_EQ(memcmp(to, from, line), 0) << y;
            EXPECT_EQ(std::vector<BYTE>(to + line, to + line + c.pad.size()), c.pad) << y;
        }
        padded->Release();
        // An even width is the image itself.
        IVrxImage* even = Source(Argb(640, 2));
        ASSERT_EQ(convert_->PadToEvenWidth(even, &padded), S_OK);
        EXPECT_EQ(padded, even);
        padded->Release();
    }
}

TEST_F(ConverterStateTest, CloseLeavesNothingAndLetsTheCoreEngineGoOnlyWhenAProcessorWasHeld)
{
    IVrxImage* dst = Image(Yuy2(72, 50));
    ASSERT_EQ(convert_->OutputPixels(dst, host_.data(), 64, 48, 1, 1, 0x29, 32), S_OK);
    EXPECT_EQ(Live(TestbedKindCore), 1);
    convert_->Close();
    EXPECT_EQ(ConverterImages(), 0);
    EXPECT_EQ(Live(TestbedKindVideoProcessor2), 0);
    EXPECT_EQ(Live(TestbedKindCore), 0);
    // A later frame makes what it needs again.
    ASSERT_EQ(convert_->OutputPixels(dst, host_.data(), 64, 48, 1, 1, 0x29, 32), S_OK);
    EXPECT_EQ(Live(TestbedKindVideoProcessor2), 1);

    // Without a processor the core engine stays held.
    convert_->Close();
    for (TestbedCoreEngine* lib : {&core_, &eng_}) lib->FailNext(TestbedCallCreateObject, -1);
    EXPECT_EQ(convert_->OutputPixels(dst, host_.data(), 64, 48, 1, 1, 0x29, 32), E_FAIL);
    EXPECT_EQ(ConverterImages(), 1);  // the source image
    convert_->Close();
    EXPECT_EQ(ConverterImages(), 0);
    EXPECT_EQ(Live(TestbedKindCore), 1);
}

}  // namespace

namespace {

using ConverterExtrasTest = ConvertFixture;

TEST_F(ConverterExtrasTest, DiagonalsPictureIsSquareEvenWideWhiteNearBothDiagonals)
{
    IVrxFormat* format = nullptr;
    ASSERT_EQ(core_.CreateFormat(TestbedFormat(64, 31, kFourccYuy2, 16), &format), S_OK);
    IVrxImage* image = nullptr;
    ASSERT_EQ(CreateDiagonalsImage(format, &image), S_OK);
    format->Release();
    SIZE size = {};
    image->GetSize(&size);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 31);
    EXPECT_EQ(image->GetFourCC(), 0x41424752u);  // "RGBA"
    EXPECT_EQ(image->GetBitCount(), 32);
    const DWORD* line = reinterpret_cast<const DWORD*>(image->GetData());
    EXPECT_EQ(line[0], 0x00FFFFFFu);       // on the first diagonal
    EXPECT_EQ(line[30], 0x00FFFFFFu);      // on the second
    EXPECT_EQ(line[15], 0u);               // between them
    const DWORD* middle = reinterpret_cast<const DWORD*>(image->GetData() + 15 * image->GetPitch());
    EXPECT_EQ(middle[15], 0x00FFFFFFu);
    EXPECT_EQ(middle[0], 0u);
    image->Release();
}

TEST_F(ConverterExtrasTest, CentredConversionLeavesTheRestOfTheFrameAlone)
{
    IVrxImage* src = Source(Bgra(16, 4));
    IVrxImage* dst = Image(Yuy2(24, 10).Pad(4));
    memset(dst->GetData(), 0x77, static_cast<size_t>(dst->GetPitch()) * 10);
    const std::vector<BYTE> expected = Expected(src, RECT{0, 0, 16, 4}, dst, 4, 2, Snapshot(dst), 1, 20);
    ASSERT_EQ(convert_->ConvertCentered(src, dst), S_OK);
    EXPECT_EQ(RectText(RectOf(dst)), "{4,2,20,6}");
    EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
}

}  // namespace
