// Host pixel intake: every host layout becomes an "ARGB" or "BGRA" source
// image with alpha 0, top line first, read only within the host's block.
#include <functional>

#include "convert/field_dispatch.h"
#include "convert_fixture.h"

namespace {

// Host bytes that end right before a page no access may touch.
class PageEndBlock {
public:
    explicit PageEndBlock(size_t bytes)
    {
        const size_t pages = (bytes + 4095) / 4096 + 1;
        base_ = static_cast<BYTE*>(VirtualAlloc(nullptr, pages * 4096, MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        VirtualProtect(base_ + (pages - 1) * 4096, 4096, PAGE_NOACCESS, &old);
        data_ = base_ + (pages - 1) * 4096 - bytes;
    }
    ~PageEndBlock() { VirtualFree(base_, 0, MEM_RELEASE); }
    PageEndBlock(const PageEndBlock&) = delete;
    PageEndBlock& operator=(const PageEndBlock&) = delete;
    BYTE* data() const { return data_; }

private:
    BYTE* base_;
    BYTE* data_;
};

struct IntakeCase {
    const char* name;
    DWORD flags;
    int bits;
    DWORD fourcc;  // of the source image made
    // The source-image pixel (4 or 8 bytes) for host pixel bytes `in`.
    std::function<void(const BYTE* in, BYTE* out)> pixel;
};

// Source-image pixels made of the first three bytes of a host pixel.
void Bgr0(const BYTE* in, BYTE* out) { out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 0; }
void ZeroRgb(const BYTE* in, BYTE* out) { out[0] = 0, out[1] = in[0], out[2] = in[1], out[3] = in[2]; }

const IntakeCase kCombustionRgba = {"combustion: R G B A", 0x2A, 32, kFourccArgb, ZeroRgb};

class PixelIntakeTest : public ConvertFixture {
protected:
    // The frame shows the source image that the case describes, converted as
    // a direct placement, and a key of 0 everywhere (alpha is never copied).
    // Unless reopened, the converter keeps what the previous call made.
    void CheckIntake(const IntakeCase& c, bool reopened = true)
    {
        const int width = 36, height = 7;
        const int hostStep = ((c.flags & OutputHasAlpha) ? 4 : 3) * c.bits / 32;
        PageEndBlock host(static_cast<size_t>(width) * height * hostStep);
        for (int i = 0; i < width * height * hostStep; ++i) host.data()[i] = static_cast<BYTE>(i * 7 + 3);

        IVrxImage* expectedSource = Image(ImageShape(width, height, c.fourcc, c.bits));
        const int pitch = expectedSource->GetPitch();
        for (int row = 0; row < height; ++row) {
            const int line = (c.flags & OutputBottomUp) ? height - 1 - row : row;
            for (int x = 0; x < width; ++x)
                c.pixel(host.data() + (row * width + x) * hostStep,
                        expectedSource->GetData() + line * pitch + x * c.bits / 8);
        }
        IVrxImage* dst = Image(Yuy2(width, height).Key().Pad(4));
        const std::vector<BYTE> expected =
            Expected(expectedSource, RECT{0, 0, width, height}, dst, 0, 0, Snapshot(dst));

        convert_->Start(reopened ? 1 : 0);
        ASSERT_EQ(convert_->OutputPixels(dst, host.data(), width, height, 1, 1, c.flags, c.bits), S_OK);
        EXPECT_EQ(FirstDifference(Snapshot(dst), expected, dst->GetPitch()), "");
        const BYTE* key = dst->GetKeyData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 2 * width; ++x) ASSERT_EQ(key[y * dst->GetPitch() + x], 0) << y;
    }
};

TEST_F(PixelIntakeTest, CopyPixelKeepsTheColourOrderAndNeverCopiesAlpha)
{
    struct Case {
        int order;
        bool hasAlpha;
        int bits;
        std::vector<WORD> out;  // channels of the source-image pixel
    };
    // Host channels are 1, 2, 3 (and 4), in memory order.
    const Case cases[] = {
        {PixelOrderArgb, true, 32, {0, 2, 3, 4}},  {PixelOrderArgb, false, 32, {0, 1, 2, 3}},
        {PixelOrderBgra, true, 32, {1, 2, 3, 0}},  {PixelOrderBgra, false, 32, {1, 2, 3, 0}},
        {PixelOrderRgba, true, 32, {0, 1, 2, 3}},  {PixelOrderRgba, false, 32, {0, 1, 2, 3}},
        {PixelOrderArgb, true, 64, {0, 2, 3, 4}},  {PixelOrderArgb, false, 64, {0, 1, 2, 3}},
        {PixelOrderBgra, true, 64, {1, 2, 3, 0}},  {PixelOrderBgra, false, 64, {1, 2, 3, 0}},
        {PixelOrderRgba, true, 64, {0, 1, 2, 3}},  {PixelOrderRgba, false, 64, {0, 1, 2, 3}},
        {PixelOrderKeep, true, 32, {9, 9, 9, 9}},  {PixelOrderKeep, false, 64, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + (c.hasAlpha ? " alpha " : " ") + std::to_string(c.bits));
        const int channel = c.bits / 32;  // bytes per channel
        const int channels = c.hasAlpha ? 4 : 3;
        PageEndBlock host(channels * channel);
        for (int i = 0; i < channels; ++i) {
            const WORD value = static_cast<WORD>(i + 1);
            memcpy(host.data() + i * channel, &value, channel);
        }
        BYTE pixel[8];
        memset(pixel, 9, sizeof pixel);
        if (channel == 2)
            for (int i = 0; i < 4; ++i) pixel[2 * i + 1] = 0;
        EXPECT_EQ(CConvert::CopyPixel(host.data(), pixel, c.order, c.hasAlpha, c.bits), 0);
        std::vector<WORD> out;
        for (int i = 0; i < 4; ++i) {
            WORD value = 0;
            memcpy(&value, pixel + i * channel, channel);
            out.push_back(value);
        }
        EXPECT_EQ(out, c.out);
    }
}

TEST_F(PixelIntakeTest, HostLayoutsBecomeTopDownSourceImagesWithoutAlpha)
{
    const IntakeCase cases[] = {
        {"Maya: B G R A, bottom row first", 0x2D, 32, kFourccBgra, Bgr0},
        kCombustionRgba,
        {"R G B triples", 0x00, 32, kFourccArgb, ZeroRgb},
        {"A R G B", 0x18, 32, kFourccArgb,
         [](const BYTE* in, BYTE* out) { out[0] = 0, out[1] = in[1], out[2] = in[2], out[3] = in[3]; }},
        {"B G R triples, bottom row first", 0x05, 32, kFourccBgra, Bgr0},
        {"16-bit B G R A", 0x09, 64, kFourccBgra,
         [](const BYTE* in, BYTE* out) { memcpy(out, in, 6), out[6] = out[7] = 0; }},
        {"16-bit R G B, bottom row first", 0x06, 64, kFourccArgb,
         [](const BYTE* in, BYTE* out) { out[0] = out[1] = 0, memcpy(out + 2, in, 6); }},
    };
    const int sse2 = g_hasSse2;
    // Without SSE2 both the copy and the kernels take their other forms.
    for (int withSse2 : {0, 1}) {
        g_hasSse2 = withSse2 ? sse2 : 0;
        for (const IntakeCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (g_hasSse2 ? ", SSE2" : ", no SSE2"));
            CheckIntake(c);
        }
    }
    g_hasSse2 = sse2;
}

// A kept source image serves the next call in the same mode only when its
// FourCC fits that call's order; otherwise a new one is made.
TEST_F(PixelIntakeTest, AnIntakeOfTheOtherOrderInTheSameModeMakesItsOwnSourceImage)
{
    const IntakeCase bgra = {"B G R A", 0x29, 32, kFourccBgra, Bgr0};
    for (const IntakeCase* c : {&kCombustionRgba, &bgra, &kCombustionRgba}) {
        SCOPED_TRACE(c->name);
        CheckIntake(*c, false);
    }
}

// The source image takes the host's pixel aspect (not the frame's), so a
// fitted host picture is scaled to its own displayed width.
TEST_F(PixelIntakeTest, TheHostPictureIsFittedAtItsOwnPixelAspect)
{
    struct Case {
        SIZE host;
        POINT hostAspect;
        SIZE frame;
        POINT frameAspect;
        const char* convert;
        const char* blit;
    };
    const Case cases[] = {
        {{640, 480}, {1, 1}, {720, 486}, {648, 720}, "Convert | 640x480 -> 710x480",
         "Blit 0 {5,2,715,482} | 710x480 -> 720x486"},
        {{720, 480}, {648, 720}, {1920, 1080}, {1, 1}, "Convert | 720x480 -> 648x480",
         "Blit 0 {636,300,1284,780} | 648x480 -> 1920x1080"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.convert);
        IVrxImage* dst =
            Image(Yuy2(c.frame.cx, c.frame.cy).Aspect(c.frameAspect.x, c.frameAspect.y));
        std::vector<BYTE> host(static_cast<size_t>(c.host.cx) * c.host.cy * 4, 0x60);
        convert_->Start(1);
        core_.ClearCallLog();
        ASSERT_EQ(convert_->OutputPixels(dst, host.data(), c.host.cx, c.host.cy, c.hostAspect.x,
                                         c.hostAspect.y, 0x2D, 32),
                  S_OK);
        const std::vector<std::string> log = Log();
        EXPECT_TRUE(Logged(log, c.convert));
        EXPECT_TRUE(Logged(log, c.blit));
    }
}

TEST_F(PixelIntakeTest, OddBitCountsCountAs32AndRemakeTheSourceImageEveryCall)
{
    IVrxImage* dst = Image(Yuy2(16, 4));
    std::vector<BYTE> host(16 * 4 * 4, 0x33);
    for (int bits : {24, 0, 24}) {
        core_.ClearCallLog();
        ASSERT_EQ(convert_->OutputPixels(dst, host.data(), 16, 4, 1, 1, 0x2A, bits), S_OK);
        EXPECT_EQ(FirstLogged(Log(), "CreateImage"), "CreateImage 1 | 16x4 {0,0,16,4} ARGB 32") << bits;
    }
}

TEST_F(PixelIntakeTest, PixelOrderKeepShowsThePixelsTheImageAlreadyHolds)
{
    IVrxImage* dst = Image(Yuy2(16, 4));
    std::vector<BYTE> first(16 * 4 * 4), second(16 * 4 * 4, 0xEE);
    for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<BYTE>(i);
    ASSERT_EQ(convert_->OutputPixels(dst, first.data(), 16, 4, 1, 1, 0x2A, 32), S_OK);
    const std::vector<BYTE> shown = Snapshot(dst);
    memset(dst->GetData(), 0, shown.size());
    ASSERT_EQ(convert_->OutputPixels(dst, second.data(), 16, 4, 1, 1, 0x2B, 32), S_OK);
    EXPECT_EQ(Snapshot(dst), shown);
}

TEST_F(PixelIntakeTest, UnusableSizesAreRefusedBeforeAnythingIsMade)
{
    IVrxImage* dst = Image(Yuy2(16, 4));
    BYTE host[64] = {};
    struct Case {
        int width, height, bits;
    };
    const Case cases[] = {{0, 4, 32}, {16, 0, 32}, {-16, 4, 32}, {16, -4, 32},
                          {65536, 16384, 32}, {32768, 16384, 64}, {0x7FFFFFFF, 2, 32}};
    core_.ClearCallLog();
    for (const Case& c : cases)
        EXPECT_EQ(convert_->OutputPixels(dst, host, c.width, c.height, 1, 1, 0x2A, c.bits), E_INVALIDARG)
            << c.width << "x" << c.height << " " << c.bits;
    EXPECT_EQ(Log(), std::vector<std::string>{});
}

// The kept source image has the size of the call that made it; a later call
// with a smaller block (no reopened device between) reads only its own block.
TEST_F(PixelIntakeTest, ABlockSmallerThanTheKeptImageIsReadOnlyWithinItself)
{
    IVrxImage* dst = Image(Yuy2(64, 48));
    std::vector<BYTE> large(64 * 48 * 4, 0x20);
    ASSERT_EQ(convert_->OutputPixels(dst, large.data(), 64, 48, 1, 1, 0x2D, 32), S_OK);
    for (DWORD flags : {0x2Du, 0x29u}) {
        PageEndBlock small(32 * 24 * 4);
        memset(small.data(), 0x80, 32 * 24 * 4);
        EXPECT_EQ(convert_->OutputPixels(dst, small.data(), 32, 24, 1, 1, flags, 32), S_OK) << flags;
    }
}

}  // namespace
