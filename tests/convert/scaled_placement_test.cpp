// Centred, fitted and filled placements. Centred pictures are checked byte
// for byte against the kernels; scaled ones by their geometry (the images
// made, the scale, the placement) and by the frame that the same steps give
// through the testbed's own video processor from a YUY2 intermediate made
// by the kernels.
#include "convert_fixture.h"
#include "testbed_core_fixture.h"
#include "vrx/ivrx_video_processor.h"

namespace {

// Reference frames for scaled placements come from the testbed's video processor, which is reached
// through the core interface that SetUp obtains.
class ScaledPlacementTest : public ConvertFixture {
protected:
    void SetUp() override
    {
        // If the base set-up fails, the test stops here before it uses core_.
        ASSERT_NO_FATAL_FAILURE(ConvertFixture::SetUp());
        ASSERT_EQ(GetMainInterface(core_, CLSID_VrxCore, IID_IVrxCore, reinterpret_cast<void**>(&main_)),
                  S_OK);
        ASSERT_EQ(main_->CreateObject("test", 1, nullptr, CLSID_VrxVideoProcessor2,
                                      reinterpret_cast<void**>(&processor_)),
                  S_OK);
    }
    void TearDown() override
    {
        // Both pointers start as null, so an early stop in SetUp still tears down cleanly, and
        // each one is released only if it was obtained.
        if (processor_) processor_->Release();
        if (main_) main_->Release();
        ConvertFixture::TearDown();
    }

    // The frame the scaled path should give: src (even width) converted at
    // its own size, scaled to scaledSize, blitted at place into a black frame
    // like dst.
    std::vector<BYTE> ScaledFrame(IVrxImage* src, SIZE scaledSize, const RECT& place, IVrxImage* dst)
    {
        SIZE s = {};
        src->GetSize(&s);
        // The intermediate has the source's own size, matching the first image the converter makes
        // on the scaled path.
        IVrxImage* intermediate = Image(Yuy2(s.cx, s.cy));
        const std::vector<BYTE> converted =
            Expected(src, RECT{0, 0, s.cx, s.cy}, intermediate, 0, 0, Snapshot(intermediate));
        // Expected returns bytes rather than writing them, so they are copied into the
        // intermediate before scaling.
        memcpy(intermediate->GetData(), converted.data(), converted.size());
        IVrxImage* scaled = Image(Yuy2(scaledSize.cx, scaledSize.cy));
        EXPECT_EQ(processor_->Convert(intermediate, scaled), S_OK);
        SIZE d = {};
        dst->GetSize(&d);
        // YUY2 takes 2 bytes per pixel, so this padding gives the reference frame the same pitch
        // as dst, and the snapshots line up byte for byte.
        IVrxImage* frame = Image(Yuy2(d.cx, d.cy).Pad(dst->GetPitch() - 2 * d.cx));
        // The frame starts from dst's current bytes, so any bytes left alone by the fill and the
        // blit compare equal with dst.
        memcpy(frame->GetData(), Snapshot(dst).data(), Snapshot(dst).size());
        // The frame is filled black before the blit, in the same order the placement uses.
        EXPECT_EQ(processor_->Fill(kYuy2Black, 0, frame), S_OK);
        EXPECT_EQ(processor_->Blit(0, scaled, &place, frame), S_OK);
        return Snapshot(frame);
    }

    IVrxCore* main_ = nullptr;
    IVrxVideoProcessor2* processor_ = nullptr;
};

std::string SizeText(SIZE s) { return std::to_string(s.cx) + "x" + std::to_string(s.cy); }

TEST_F(ScaledPlacementTest, CentredPicturesSitOnBlackAtAnEvenPlace)
{
    struct Case {
        SIZE src;
        SIZE frame;
        RECT picture;
    };
    // The offsets are halved and rounded down to even: 640 in 720 gives 40 and 480 in 486 gives 3,
    // which becomes 2. 502 gives 109, which becomes 108.
    const Case cases[] = {
        {{640, 480}, {720, 486}, {40, 2, 680, 482}},
        {{502, 480}, {720, 486}, {108, 2, 610, 482}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SizeText(c.src));
        IVrxImage* src = Source(Bgra(c.src.cx, c.src.cy));
        IVrxImage* dst = Image(Yuy2(c.frame.cx, c.frame.cy).Pad(12));
        std::vector<BYTE> black = Snapshot(dst);
        const int pitch = dst->GetPitch();
        for (int y = 0; y < c.frame.cy; ++y)
            for (int x = 0; x < c.frame.cx; x += 2) memcpy(&black[y * pitch + 2 * x], &kYuy2Black, 4);
        const std::vector<BYTE> expected =
            Expected(src, RECT{0, 0, c.src.cx, c.src.cy}, dst, c.picture.left, c.picture.top, black, 1,
                     c.picture.right);
        ASSERT_EQ(convert_->Output(src, dst, ScaleCenter), S_OK);
        // The destination must report the rectangle where the picture was placed.
        EXPECT_EQ(RectText(RectOf(dst)), RectText(c.picture));
        EXPECT_EQ(FirstDifference(Snapshot(dst), expected, pitch), "");
    }
}

TEST_F(ScaledPlacementTest, FittedAndFilledPicturesAreScaledAndCentred)
{
    struct Case {
        const char* name;
        SIZE src;
        POINT srcAspect;
        SIZE frame;
        POINT frameAspect;
        DWORD mode;
        SIZE scaled;
        RECT place;
    };
    // For the first case, 640 square pixels at 648:720 take 640 times 720 over 648, about 711
    // frame pixels, placed as 710 at left 5 and top 2. For the 704-wide case, about 782 pixels is
    // too wide, so the picture is scaled to 720 by 441 at top 22. For the last case, filling 1080
    // lines at 4:3 gives 1440 at left 240.
    const Case cases[] = {
        {"square 640x480 fitted to its aspect", {640, 480}, {1, 1}, {720, 486}, {648, 720},
         ScaleFixAspect, {710, 480}, {5, 2, 715, 482}},
        {"square 640x480 filled", {640, 480}, {1, 1}, {720, 486}, {648, 720}, ScaleForceFit,
         {720, 486}, {0, 0, 720, 486}},
        {"704 wide is wider than the frame shows: filled", {704, 480}, {1, 1}, {720, 486},
         {648, 720}, ScaleFixAspect, {720, 441}, {0, 22, 720, 463}},
        {"HD centred in SD is larger: filled", {1920, 1080}, {1, 1}, {720, 486}, {648, 720},
         ScaleCenter, {720, 364}, {0, 60, 720, 424}},
        {"SD fitted into square HD", {720, 480}, {648, 720}, {1920, 1080}, {1, 1}, ScaleFixAspect,
         {648, 480}, {636, 300, 1284, 780}},
        {"640 wide filled into HD", {640, 480}, {1, 1}, {1920, 1080}, {1, 1}, ScaleForceFit,
         {1440, 1080}, {240, 0, 1680, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IVrxImage* src = Source(Bgra(c.src.cx, c.src.cy).Aspect(c.srcAspect.x, c.srcAspect.y));
        IVrxImage* dst =
            Image(Yuy2(c.frame.cx, c.frame.cy).Pad(8).Aspect(c.frameAspect.x, c.frameAspect.y));
        core_.ClearCallLog();
        ASSERT_EQ(convert_->Output(src, dst, c.mode), S_OK);
        const std::vector<std::string> log = Log();
        // The intermediate at the source's size, the scaled image at the placement's.
        EXPECT_EQ(FirstLogged(log, "CreateImage"), "CreateImage 1 | " + SizeText(c.src) + " {0,0," +
                                                       std::to_string(c.src.cx) + "," +
                                                       std::to_string(c.src.cy) + "} YUY2 16");
        EXPECT_TRUE(Logged(log, "Convert | " + SizeText(c.src) + " -> " + SizeText(c.scaled)));
        EXPECT_TRUE(Logged(log, "Blit 0 " + RectText(c.place) + " | " + SizeText(c.scaled) + " -> " +
                                    SizeText(c.frame)));
        // Beyond the logged geometry, the frame must match what the testbed processor gives from
        // the same steps.
        const std::vector<BYTE> expected = ScaledFrame(src, c.scaled, c.place, dst);
        EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
    }
}

TEST_F(ScaledPlacementTest, ScaleNoneRefusesADifferentSizeAndWritesNothing)
{
    IVrxImage* src = Source(Bgra(640, 480));
    IVrxImage* dst = Image(Yuy2(720, 486));
    const std::vector<BYTE> before = Snapshot(dst);
    // With ScaleNone, sizes that differ fail even when another flag is set, and no byte of dst may
    // change.
    EXPECT_EQ(convert_->Output(src, dst, ScaleNone | OutputHasAlpha), E_FAIL);
    EXPECT_EQ(Snapshot(dst), before);
}

// A black fill that fails is not looked at: the picture is placed all the same.
TEST_F(ScaledPlacementTest, AFailedBlackFillDoesNotStopThePlacement)
{
    for (DWORD mode : {ScaleCenter, ScaleFixAspect, ScaleForceFit}) {
        SCOPED_TRACE(mode);
        IVrxImage* src = Source(Bgra(64, 48));
        IVrxImage* dst = Image(Yuy2(72, 50));
        // Only the next fill fails; Reset clears that before the next mode runs.
        core_.FailNext(TestbedCallFill, -1);
        EXPECT_EQ(convert_->Output(src, dst, mode), S_OK);
        core_.Reset();
    }
}

// A pixel aspect with a part of zero or less cannot place anything.
TEST_F(ScaledPlacementTest, AnAspectWithoutPositivePartsFails)
{
    struct Case {
        const char* name;
        POINT srcAspect;
        POINT frameAspect;
        DWORD mode;
    };
    // Each case has a zero or negative part on one side, and both the fitting and the filling
    // modes are covered.
    const Case cases[] = {
        {"source 0:1, fitted", {0, 1}, {1, 1}, ScaleFixAspect},
        {"source 1:0, fitted", {1, 0}, {1, 1}, ScaleFixAspect},
        {"frame 1:0, fitted", {1, 1}, {1, 0}, ScaleFixAspect},
        {"frame 0:1, filled", {1, 1}, {0, 1}, ScaleForceFit},
        {"source -1:1, filled", {-1, 1}, {1, 1}, ScaleForceFit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IVrxImage* src = Source(Bgra(64, 48).Aspect(c.srcAspect.x, c.srcAspect.y));
        IVrxImage* dst = Image(Yuy2(72, 50).Aspect(c.frameAspect.x, c.frameAspect.y));
        EXPECT_EQ(convert_->Output(src, dst, c.mode), E_FAIL);
    }
}

TEST_F(ScaledPlacementTest, CheckSizeRanksAFrameAgainstAMode)
{
    struct Case {
        int w1, h1, w2, h2, ax1, ay1, ax2, ay2;
        int expected;
    };
    // Per these cases, sizes 720 by 480 and 720 by 486 in either direction, or an exact match,
    // give 0 whatever the aspects. A frame smaller once displayed gives 1. One larger in either
    // dimension, or one with a part that is zero or negative, gives E_FAIL.
    const Case cases[] = {
        {720, 480, 720, 486, 0, 0, 0, 0, 0},
        {720, 486, 720, 480, 3, 7, 5, 1, 0},
        {640, 480, 640, 480, 0, 0, 0, 0, 0},
        {640, 480, 720, 486, 1, 1, 648, 720, 1},
        {720, 480, 720, 576, 648, 720, 768, 720, 1},
        // Equal widths: heights as displayed, h x ay / ax (540 <= 540).
        {720, 576, 720, 486, 768, 720, 648, 720, 1},
        {1920, 1080, 1280, 720, 1, 1, 1, 1, E_FAIL},
        {720, 576, 720, 480, 1, 1, 1, 1, E_FAIL},
        // Sizes compared as displayed need a whole aspect.
        {640, 480, 720, 486, 1, 0, 648, 720, E_FAIL},
        {640, 480, 720, 486, 1, 1, 648, 0, E_FAIL},
        {720, 480, 720, 576, 0, 720, 768, 720, E_FAIL},
        {720, 480, 720, 576, 648, 720, -768, 720, E_FAIL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CConvert::CheckSize(c.w1, c.h1, c.w2, c.h2, c.ax1, c.ay1, c.ax2, c.ay2), c.expected)
            << c.w1 << "x" << c.h1 << " " << c.ax1 << ":" << c.ay1 << " in " << c.w2 << "x" << c.h2
            << " " << c.ax2 << ":" << c.ay2;
}

}  // namespace
