// Field dispatch: which destination lines each worker converts, how many
// pixels, which kernel, and that nothing outside either image is touched.
#include "config_key_sandbox.h"
#include "convert/field_dispatch.h"
#include "convert_fixture.h"

namespace {

using FieldDispatchTest = ConvertFixture;

// Every byte of the destination, padding included, is set to this value first, so any write
// outside the expected lines or pixels shows up as a difference.
constexpr BYTE kCanary = 0x5A;

void FillCanary(IVrxImage* image)
{
    // The cast to size_t comes before the multiply, so pitch times height is computed in size_t
    // rather than in int.
    memset(image->GetData(), kCanary, static_cast<size_t>(image->GetPitch()) * image->GetHeight());
}

// The lines of `expected` that have the parity of `worker`; the others as before.
std::vector<BYTE> FieldOf(const std::vector<BYTE>& expected, const std::vector<BYTE>& before,
                          int pitch, int worker, int* linesWritten)
{
    // The result starts as a copy of `before`, so lines of the other parity keep their canary
    // bytes.
    std::vector<BYTE> field = before;
    *linesWritten = 0;
    // The loop walks whole lines of `pitch` bytes, so `expected` must be at least as long as
    // `before`.
    for (size_t line = 0; line * pitch < before.size(); ++line) {
        const size_t at = line * pitch;
        const bool differs = memcmp(&expected[at], &before[at], pitch) != 0;
        // A line counts only if it has the worker's parity and the full conversion changes it;
        // lines outside the rectangle stay equal to `before` and are not counted.
        if (static_cast<int>(line % 2) != worker || !differs) continue;
        memcpy(&field[at], &expected[at], pitch);
        ++*linesWritten;
    }
    return field;
}

TEST_F(FieldDispatchTest, EachWorkerConvertsTheDestinationLinesOfItsParity)
{
    struct Case {
        const char* name;
        RECT srcRect;
        RECT dstRect;       // left, top and right are read
        int firstWorkerLines;  // lines of the worker that owns the first line
        int otherLines;
    };
    const Case cases[] = {
        {"five lines from an even top", {2, 1, 18, 6}, {4, 2, 20, 0}, 3, 2},
        {"five lines from an odd top", {2, 1, 18, 6}, {4, 3, 20, 0}, 3, 2},
        {"one line", {0, 4, 16, 5}, {0, 6, 16, 0}, 1, 0},
        {"seven pixels convert six", {3, 0, 10, 4}, {2, 1, 9, 0}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source and the destination are padded and the destination is taller than the source,
        // so each image has bytes the conversion must not touch.
        IVrxImage* src = Source(Bgra(24, 8).Pad(12));
        IVrxImage* dst = Image(Yuy2(24, 10).Pad(8));
        FillCanary(dst);
        const std::vector<BYTE> before = Snapshot(dst);
        // `both` is the whole rectangle converted over the canary. The 1 is the colour-space value
        // that GetColorSpace returns by default, and the right edge is passed because it chooses
        // the matrix.
        const std::vector<BYTE> both =
            Expected(src, c.srcRect, dst, c.dstRect.left, c.dstRect.top, before, 1, c.dstRect.right);
        const int pitch = dst->GetPitch();
        // The parity of the top line names the worker that owns the first line: top 2 gives worker
        // 0 and top 3 gives worker 1.
        const int firstWorker = c.dstRect.top & 1;
        for (int worker = 0; worker < 2; ++worker) {
            // The canary is restored before each worker, so each run is compared only with its own
            // field.
            FillCanary(dst);
            int lines = 0;
            const std::vector<BYTE> field = FieldOf(both, before, pitch, worker, &lines);
            EXPECT_EQ(lines, worker == firstWorker ? c.firstWorkerLines : c.otherLines) << worker;
            const int result = ConvertFieldBgra(&c.srcRect, src, &c.dstRect, dst, worker, 1);
            // A worker with lines to convert returns 0; one with none, as in the "one line" case,
            // returns -1.
            EXPECT_EQ(result, lines ? 0 : -1) << worker;
            EXPECT_EQ(FirstDifference(Snapshot(dst), field, pitch), "") << "worker " << worker;
        }
        // Both fields through the workers: the whole rectangle, nothing else.
        FillCanary(dst);
        // The full conversion must give exactly `both`, which shows the two fields together cover
        // the rectangle.
        ASSERT_EQ(convert_->RunConversionBgra(&c.srcRect, src, &c.dstRect, dst), S_OK);
        EXPECT_EQ(FirstDifference(Snapshot(dst), both, pitch), "");
    }
}

// The matrix follows the right edge of the destination rectangle (the
// frame's width without one): beyond 720 is BT.709.
TEST_F(FieldDispatchTest, MatrixIsChosenByTheDestinationRightEdge)
{
    struct Case {
        int dstWidth;
        bool withRect;
        int rightEdge;
    };
    // With a rectangle of width 760, right edge 720 expects BT.601 and 721 expects BT.709. Without
    // a rectangle the frame width decides: 720 expects BT.601 and 722 expects BT.709.
    const Case cases[] = {{760, true, 720}, {760, true, 721}, {720, false, 720}, {722, false, 722}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rightEdge) + (c.withRect ? " rect" : " no rect"));
        IVrxImage* src = Source(Argb(16, 4));
        IVrxImage* dst = Image(Yuy2(c.dstWidth, 4));
        const RECT dstRect = {0, 0, c.rightEdge, 4};
        const std::vector<BYTE> expected =
            Expected(src, RECT{0, 0, 16, 4}, dst, 0, 0, Snapshot(dst), 1, c.rightEdge);
        ASSERT_EQ(convert_->RunConversionArgb(nullptr, src, c.withRect ? &dstRect : nullptr, dst), S_OK);
        EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
    }
}

TEST_F(FieldDispatchTest, KernelChoiceCoversOrderDepthRangeAndInstructionSet)
{
    // As the calls show, the arguments are ARGB order, bytes per pixel (4 gives 8-bit kernels, 8
    // gives 16-bit), range (1 gives Studio, 0 or 2 gives Full), SSE2 and BT.709.
    EXPECT_EQ(PickFieldKernel(false, 4, 1, false, false), bt601::RgbToYuy2_Bgra8_Studio_Mmx);
    EXPECT_EQ(PickFieldKernel(false, 4, 2, true, false), bt601::RgbToYuy2_Bgra8_Full_Sse2);
    EXPECT_EQ(PickFieldKernel(true, 8, 1, true, true), bt709::RgbToYuy2_Argb16_Studio_Sse2);
    EXPECT_EQ(PickFieldKernel(true, 8, 0, false, true), bt709::RgbToYuy2_Argb16_Full_Mmx);
    EXPECT_EQ(PickFieldKeyKernel(false, 8, 2, false, false), bt601::RgbToYuy2Key_Bgra16_Full_Mmx);
    EXPECT_EQ(PickFieldKeyKernel(true, 4, 1, true, true), bt709::RgbToYuy2Key_Argb8_Studio_Sse2);
    // A converter picks SSE2 exactly when the system reports it.
    EXPECT_EQ(g_hasSse2 != 0, IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0);
}

TEST_F(FieldDispatchTest, ColorSpaceIsReadForEveryConversionAndOnlyTwoMeansFull)
{
    ConfigKeySandbox key;  // this process's settings only
    struct Case {
        const char* name;
        int setting;  // -1: no value, -2: no key
        DWORD type;
        BYTE bytes[8];
        DWORD size;
        int expected;
    };
    const Case cases[] = {
        {"2", 0, REG_DWORD, {2}, 4, 2},
        {"1", 0, REG_DWORD, {1}, 4, 1},
        {"0", 0, REG_DWORD, {0}, 4, 1},
        {"3", 0, REG_DWORD, {3}, 4, 1},
        {"no value", -1, 0, {}, 0, 1},
        {"no key", -2, 0, {}, 0, 1},
        // A value too long for its four bytes cannot be read: the default stands.
        {"eight bytes", 0, REG_BINARY, {2, 0, 0, 0, 2, 0, 0, 0}, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting == -2) {
            key.RemoveKey();
        } else if (c.setting == -1) {
            key.CreateEmpty();
            key.Remove("ColorSpace");
        } else {
            key.SetRaw("ColorSpace", c.bytes, c.size, c.type);
        }
        // The setting changes between cases while the same converter is kept, so each case passes
        // only if the value is read again on every call.
        EXPECT_EQ(CConvert::GetColorSpace(), c.expected);

        IVrxImage* src = Source(Bgra(32, 6));
        IVrxImage* dst = Image(Yuy2(32, 6));
        const std::vector<BYTE> expected =
            Expected(src, RECT{0, 0, 32, 6}, dst, 0, 0, Snapshot(dst), c.expected);
        ASSERT_EQ(convert_->Output(src, dst, ScaleNone), S_OK);
        EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
    }
}

// Rectangles that reach past either image are cut to it.
TEST_F(FieldDispatchTest, NothingOutsideEitherImageIsReadOrWritten)
{
    struct Case {
        const char* name;
        RECT srcRect;
        POINT dstOrigin;
        RECT converted;  // the part of the source that lands
    };
    // A source 16 wide placed at x 10 in a frame 16 wide keeps 6 columns. Eight lines placed at y
    // 5 in a frame 8 tall keep 3. A rectangle running to 40 is cut to the source's 16 by 8.
    const Case cases[] = {
        {"past the frame's right", {0, 0, 16, 4}, {10, 0}, {0, 0, 6, 4}},
        {"past the frame's bottom", {0, 0, 16, 8}, {0, 5}, {0, 0, 16, 3}},
        {"past the source's right and bottom", {8, 5, 40, 40}, {0, 0}, {8, 5, 16, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IVrxImage* src = Source(Bgra(16, 8).Pad(4));
        IVrxImage* dst = Image(Yuy2(16, 8).Pad(4));
        FillCanary(dst);
        // Right and bottom are the frame's own size, so only the origin moves the picture.
        const RECT dstRect = {c.dstOrigin.x, c.dstOrigin.y, 16, 8};
        const std::vector<BYTE> expected =
            Expected(src, c.converted, dst, c.dstOrigin.x, c.dstOrigin.y, Snapshot(dst));
        ASSERT_EQ(convert_->RunConversionBgra(&c.srcRect, src, &dstRect, dst), S_OK);
        EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
    }
}

}  // namespace
