// Direct placements: same size, and the 480/486-line rule of 720-wide
// frames. Pixels byte for byte against the kernels, padding untouched.
#include "convert_fixture.h"

namespace {

using DirectPlacementTest = ConvertFixture;

TEST_F(DirectPlacementTest, SameSizeConvertsTheWholeFrameOnAPaddedPitch)
{
    struct Case {
        ImageShape src;
        ImageShape dst;
    };
    const Case cases[] = {
        {Bgra(720, 486), Yuy2(720, 486).Pad(24)},
        {Argb(720, 486), Yuy2(720, 486).Pad(8)},
        {Bgra(1920, 1080), Yuy2(1920, 1080).Pad(64)},  // BT.709 beyond 720
        {ImageShape(64, 9, kFourccBgra, 64), Yuy2(64, 9).Pad(4)},
        {Argb(64, 9).Pad(12), Yuy2(64, 9).Key().Pad(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.src.width) + "x" + std::to_string(c.src.height) + " " +
                     std::to_string(c.src.bitCount));
        IVrxImage* src = Source(c.src);
        IVrxImage* dst = Image(c.dst);
        const std::vector<BYTE> expected =
            Expected(src, RECT{0, 0, c.src.width, c.src.height}, dst, 0, 0, Snapshot(dst));
        ASSERT_EQ(convert_->Output(src, dst, ScaleNone), S_OK);
        EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
    }
}

TEST_F(DirectPlacementTest, A480LinePictureSitsBetweenBlackBandsOfA486LineFrame)
{
    IVrxImage* src = Source(Bgra(720, 480));
    IVrxImage* dst = Image(Yuy2(720, 486).Pad(16));
    std::vector<BYTE> before = Snapshot(dst);
    // Lines 0-2 and 483-485, the bytes after each line included, are black.
    const int pitch = dst->GetPitch();
    for (int line : {0, 1, 2, 483, 484, 485})
        for (int i = 0; i < pitch; i += 4) memcpy(&before[line * pitch + i], &kYuy2Black, 4);
    const std::vector<BYTE> expected = Expected(src, RECT{0, 0, 720, 480}, dst, 0, 3, before);

    ASSERT_EQ(convert_->Output(src, dst, ScaleFixAspect), S_OK);
    EXPECT_EQ(FirstDifference(Snapshot(dst), expected, pitch), "");
    EXPECT_EQ(RectText(RectOf(dst)), "{0,3,720,483}");
}

TEST_F(DirectPlacementTest, A486LinePictureGivesItsMiddle480LinesToA480LineFrame)
{
    IVrxImage* src = Source(Argb(720, 486));
    IVrxImage* dst = Image(Yuy2(720, 480).Pad(8));
    const std::vector<BYTE> expected = Expected(src, RECT{0, 3, 720, 483}, dst, 0, 0, Snapshot(dst));

    ASSERT_EQ(convert_->Output(src, dst, ScaleCenter), S_OK);
    EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
    EXPECT_EQ(RectText(RectOf(src)), "{0,3,720,483}");
    EXPECT_EQ(RectText(RectOf(dst)), "{0,0,720,480}");
}

// A frame rectangle is reset to the whole frame unless its right and bottom
// are the frame's (and it is not empty at the top); a kept one is where the
// picture goes, cut to the frame.
TEST_F(DirectPlacementTest, FrameRectangleIsResetOrKeptAndAKeptOneIsNeverOverrun)
{
    struct Case {
        RECT frameRect;
        const char* after;
        int left, top;  // where the picture lands
    };
    const Case cases[] = {
        {{100, 3, 620, 483}, "{0,0,720,486}", 0, 0},
        {{0, 0, 0, 0}, "{0,0,720,486}", 0, 0},
        {{0, 0, 720, 480}, "{0,0,720,486}", 0, 0},
        {{100, 3, 720, 486}, "{100,3,720,486}", 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RectText(c.frameRect));
        IVrxImage* src = Source(Bgra(720, 486));
        IVrxImage* dst = Image(Yuy2(720, 486).Pad(32));
        IVrxFormat* format = nullptr;
        ASSERT_EQ(dst->GetFormat(&format), S_OK);
        format->SetRect(c.frameRect.left, c.frameRect.top, c.frameRect.right, c.frameRect.bottom);
        format->Release();
        const RECT picture = {0, 0, 720 - c.left, 486 - c.top};
        const std::vector<BYTE> expected = Expected(src, picture, dst, c.left, c.top, Snapshot(dst));

        ASSERT_EQ(convert_->Output(src, dst, ScaleNone), S_OK);
        EXPECT_EQ(RectText(RectOf(dst)), c.after);
        EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
    }
}

}  // namespace
