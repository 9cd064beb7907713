// The testbed's video processors really fill, place and scale YUY2 pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core_engine_test_support.h"
#include "testbed_core_engine.h"
#include "testbed_core_fixture.h"
#include "vrx/ivrx_core.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "vrx/ivrx_video_processor.h"
#include "vrx/vrx_ids.h"

namespace {

// Fill lays a value out low byte first, as the fill test shows, so kBlack gives luma 0x10 and
// chroma 0x80. Those are the values BlitPlacesTheSourceAtTheRectangle expects outside the
// rectangle.
constexpr DWORD kYuy2 = 0x32595559;
constexpr DWORD kBlack = 0x80108010;

// A YUY2 picture's samples, read and written by pixel.
struct Yuy2Samples {
    IVrxImage* image;
    // Each pixel takes two bytes, with its luma first. Pair p covers pixels 2p and 2p+1, and it
    // holds Cb in the byte after pixel 2p's luma and Cr in the byte after pixel 2p+1's luma.
    BYTE* At(int x, int y) const { return image->GetData() + y * image->GetPitch() + 2 * x; }
    BYTE& Y(int x, int y) const { return *At(x, y); }
    BYTE& Cb(int pair, int y) const { return *(At(2 * pair, y) + 1); }
    BYTE& Cr(int pair, int y) const { return *(At(2 * pair, y) + 3); }
};

// A deterministic but irregular sample value.
BYTE Pattern(int x, int y, int plane) { return static_cast<BYTE>((x * 37 + y * 91 + plane * 53) ^ (x * y)); }

class VideoProcessorTest : public TestbedCoreFixture<testing::TestWithParam<const CLSID*>> {
protected:
    void SetUp() override
    {
        // A failed base SetUp stops here instead of going on to use a null main_.
        ASSERT_NO_FATAL_FAILURE(TestbedCoreFixture::SetUp());
        ASSERT_EQ(main_->CreateObject("test", 1, nullptr, *GetParam(),
                                      reinterpret_cast<void**>(&processor_)),
                  S_OK);
    }
    void TearDown() override
    {
        // Images and the processor must be released before the base TearDown resets core_ and
        // expects no live objects.
        for (IVrxImage* image : images_) image->Release();
        if (processor_) processor_->Release();
        TestbedCoreFixture::TearDown();
    }

    // Every image is recorded in images_ for TearDown. The format is released at once because the
    // image keeps its own description.
    IVrxImage* Image(int width, int height, DWORD fourcc = kYuy2, int bitCount = 16)
    {
        IVrxFormat* format = nullptr;
        EXPECT_EQ(core_.CreateFormat(TestbedFormat(width, height, fourcc, bitCount), &format), S_OK);
        IVrxImage* image = nullptr;
        EXPECT_EQ(main_->CreateImage(format, 1, &image), S_OK);
        format->Release();
        images_.push_back(image);
        return image;
    }

    // The operations of either processor through its own interface.
    HRESULT Fill(DWORD value, IVrxImage* dst)
    {
        // The two classes lay their methods out at different slots, so each call goes through the
        // interface of the class under test.
        if (*GetParam() == CLSID_VrxVideoProcessor2)
            return static_cast<IVrxVideoProcessor2*>(processor_)->Fill(value, 0, dst);
        return static_cast<IVrxVideoProcessor*>(processor_)->Fill(value, 0, dst);
    }
    HRESULT Convert(IVrxImage* src, IVrxImage* dst)
    {
        if (*GetParam() == CLSID_VrxVideoProcessor2)
            return static_cast<IVrxVideoProcessor2*>(processor_)->Convert(src, dst);
        return static_cast<IVrxVideoProcessor*>(processor_)->Convert(src, dst);
    }
    HRESULT Blit(IVrxImage* src, const RECT* rect, IVrxImage* dst)
    {
        if (*GetParam() == CLSID_VrxVideoProcessor2)
            return static_cast<IVrxVideoProcessor2*>(processor_)->Blit(0, src, rect, dst);
        return static_cast<IVrxVideoProcessor*>(processor_)->Blit(0, src, rect, dst);
    }

    IUnknown* processor_ = nullptr;
    std::vector<IVrxImage*> images_;
};

TEST_P(VideoProcessorTest, FillRepeatsTheValueOverEveryLine)
{
    IVrxImage* image = Image(10, 3);
    // Zeroing first means any byte the fill skipped would show. Only the 20 bytes of each line are
    // checked, not any padding up to the pitch.
    memset(image->GetData(), 0, image->GetDataSize());
    ASSERT_EQ(Fill(0x44332211, image), S_OK);
    for (int y = 0; y < 3; ++y) {
        const BYTE* line = image->GetData() + y * image->GetPitch();
        // The value 0x44332211 lands as bytes 11 22 33 44 repeating, so byte i is 0x11 times (i %
        // 4 + 1).
        for (int i = 0; i < 20; ++i) EXPECT_EQ(line[i], 0x11 * (i % 4 + 1)) << "line " << y << " byte " << i;
    }
    EXPECT_TRUE(Logged(core_.CallLog(), "Fill 44332211 0"));
}

// Bilinear scaling keeps a flat picture (one luma, one chroma pair) flat,
// whatever the ratio.
TEST_P(VideoProcessorTest, ConvertOfAConstantPictureStaysConstant)
{
    const struct {
        int sw, sh, dw, dh;
    } sizes[] = {{720, 486, 354, 240}, {64, 48, 130, 97}, {640, 480, 720, 486}, {2, 1, 8, 5}};
    for (const auto& s : sizes) {
        IVrxImage* src = Image(s.sw, s.sh);
        IVrxImage* dst = Image(s.dw, s.dh);
        ASSERT_EQ(Fill(0x3C7BE17B, src), S_OK);
        ASSERT_EQ(Convert(src, dst), S_OK);
        for (int y = 0; y < s.dh; ++y) {
            const DWORD* line = reinterpret_cast<const DWORD*>(dst->GetData() + y * dst->GetPitch());
            for (int pair = 0; pair < s.dw / 2; ++pair)
                ASSERT_EQ(line[pair], 0x3C7BE17Bu)
                    << s.sw << "x" << s.sh << " -> " << s.dw << "x" << s.dh << " at " << pair << "," << y;
        }
    }
}

// Halving both sides: every sample is the rounded mean of its 2x2 block, in
// the luma plane and in each chroma plane.
TEST_P(VideoProcessorTest, ConvertHalvingAveragesEachTwoByTwoBlock)
{
    const int sw = 16, sh = 6;
    IVrxImage* src = Image(sw, sh);
    IVrxImage* dst = Image(sw / 2, sh / 2);
    Yuy2Samples s{src}, d{dst};
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) s.Y(x, y) = Pattern(x, y, 0);
        for (int p = 0; p < sw / 2; ++p) {
            s.Cb(p, y) = Pattern(p, y, 1);
            s.Cr(p, y) = Pattern(p, y, 2);
        }
    }
    ASSERT_EQ(Convert(src, dst), S_OK);
    // This is a rounded mean. For example, 10, 11, 11 and 11 sum to 43, plus 2 gives 45, and 45 /
    // 4 is 11, matching 10.75 rounded.
    auto mean = [](int a, int b, int c, int e) { return (a + b + c + e + 2) / 4; };
    for (int y = 0; y < sh / 2; ++y) {
        for (int x = 0; x < sw / 2; ++x)
            EXPECT_EQ(d.Y(x, y), mean(s.Y(2 * x, 2 * y), s.Y(2 * x + 1, 2 * y), s.Y(2 * x, 2 * y + 1),
                                      s.Y(2 * x + 1, 2 * y + 1)))
                << "Y " << x << "," << y;
        // The destination has sw/4 chroma pairs per line. Each one averages two neighbouring
        // source pairs on two neighbouring lines.
        for (int p = 0; p < sw / 4; ++p) {
            EXPECT_EQ(d.Cb(p, y), mean(s.Cb(2 * p, 2 * y), s.Cb(2 * p + 1, 2 * y),
                                       s.Cb(2 * p, 2 * y + 1), s.Cb(2 * p + 1, 2 * y + 1)))
                << "Cb " << p << "," << y;
            EXPECT_EQ(d.Cr(p, y), mean(s.Cr(2 * p, 2 * y), s.Cr(2 * p + 1, 2 * y),
                                       s.Cr(2 * p, 2 * y + 1), s.Cr(2 * p + 1, 2 * y + 1)))
                << "Cr " << p << "," << y;
        }
    }
}

TEST_P(VideoProcessorTest, ConvertAtTheSameSizeCopiesExactly)
{
    IVrxImage* src = Image(12, 4);
    IVrxImage* dst = Image(12, 4);
    // The whole data size is written, padding included. memcmp over the full size therefore shows
    // that the copy also carries any padding.
    for (DWORD i = 0; i < src->GetDataSize(); ++i) src->GetData()[i] = Pattern(static_cast<int>(i), 1, 3);
    ASSERT_EQ(Convert(src, dst), S_OK);
    EXPECT_EQ(memcmp(src->GetData(), dst->GetData(), src->GetDataSize()), 0);
}

// Blit puts the whole source at the rectangle and leaves the rest alone; at
// an odd left edge the luma lands on the exact column.
TEST_P(VideoProcessorTest, BlitPlacesTheSourceAtTheRectangle)
{
    const int sw = 4, sh = 2, dw = 12, dh = 6;
    const struct {
        RECT rect;
    } cases[] = {{{4, 2, 8, 4}}, {{5, 3, 9, 5}}, {{0, 0, 4, 2}}, {{8, 4, 12, 6}}};
    for (const auto& c : cases) {
        IVrxImage* src = Image(sw, sh);
        IVrxImage* dst = Image(dw, dh);
        Yuy2Samples s{src}, d{dst};
        for (int y = 0; y < sh; ++y) {
            for (int x = 0; x < sw; ++x) s.Y(x, y) = static_cast<BYTE>(100 + 10 * y + x);
            for (int p = 0; p < sw / 2; ++p) {
                s.Cb(p, y) = static_cast<BYTE>(200 + 10 * y + p);
                s.Cr(p, y) = static_cast<BYTE>(150 + 10 * y + p);
            }
        }
        ASSERT_EQ(Fill(kBlack, dst), S_OK);
        ASSERT_EQ(Blit(src, &c.rect, dst), S_OK);
        const int left = c.rect.left, top = c.rect.top;
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
                // Inside the rectangle each luma is the source's, shifted by left and top. Outside
                // it, luma stays at 0x10.
                const bool inside = x >= left && x < left + sw && y >= top && y < top + sh;
                EXPECT_EQ(d.Y(x, y), inside ? s.Y(x - left, y - top) : 0x10)
                    << "Y " << x << "," << y << " rect left " << left;
            }
            for (int p = 0; p < dw / 2; ++p) {
                // first is the first column of pair p that lies in the rectangle, and the pair
                // takes the chroma of the source pair holding that column. With left 5: pair 2
                // starts at column 5 and takes source pair 0, pair 4 starts at column 8 and takes
                // source pair 1, and pair 5 starts at 10, past 9, so it keeps 0x80.
                const int first = std::max(2 * p, left);
                const bool covered = y >= top && y < top + sh && first <= 2 * p + 1 && first < left + sw;
                EXPECT_EQ(d.Cb(p, y), covered ? s.Cb((first - left) / 2, y - top) : 0x80)
                    << "Cb " << p << "," << y << " rect left " << left;
                EXPECT_EQ(d.Cr(p, y), covered ? s.Cr((first - left) / 2, y - top) : 0x80)
                    << "Cr " << p << "," << y << " rect left " << left;
            }
        }
    }
}

// A rectangle reaching past the destination writes only inside it.
TEST_P(VideoProcessorTest, BlitIsCutToTheDestination)
{
    IVrxImage* src = Image(8, 4);
    IVrxImage* dst = Image(8, 4);
    ASSERT_EQ(Fill(0x11223344, src), S_OK);
    ASSERT_EQ(Fill(kBlack, dst), S_OK);
    const RECT rect = {6, 3, 14, 7};
    ASSERT_EQ(Blit(src, &rect, dst), S_OK);
    Yuy2Samples d{dst};
    EXPECT_EQ(*reinterpret_cast<DWORD*>(d.At(6, 3)), 0x11223344u);
    EXPECT_EQ(*reinterpret_cast<DWORD*>(d.At(4, 3)), kBlack);
    EXPECT_EQ(*reinterpret_cast<DWORD*>(d.At(6, 2)), kBlack);
    const RECT before = {-6, -3, 2, 1};
    ASSERT_EQ(Blit(src, &before, dst), S_OK);
    EXPECT_EQ(*reinterpret_cast<DWORD*>(d.At(0, 0)), 0x11223344u);
    EXPECT_EQ(*reinterpret_cast<DWORD*>(d.At(2, 0)), kBlack);
}

TEST_P(VideoProcessorTest, OnlyEvenWidthYuy2PicturesAreWorkedOn)
{
    IVrxImage* yuy2 = Image(8, 2);
    IVrxImage* argb = Image(8, 2, 0x42475241, 32);
    IVrxImage* odd = Image(7, 2);
    // An ARGB picture or an odd width 7 gives E_INVALIDARG for each operation and either side. A
    // null image gives E_POINTER.
    EXPECT_EQ(Fill(kBlack, argb), E_INVALIDARG);
    EXPECT_EQ(Fill(kBlack, odd), E_INVALIDARG);
    EXPECT_EQ(Convert(argb, yuy2), E_INVALIDARG);
    EXPECT_EQ(Convert(yuy2, odd), E_INVALIDARG);
    EXPECT_EQ(Blit(yuy2, nullptr, argb), E_INVALIDARG);
    EXPECT_EQ(Fill(kBlack, nullptr), E_POINTER);
    EXPECT_EQ(Convert(nullptr, yuy2), E_POINTER);
    EXPECT_EQ(Blit(nullptr, nullptr, yuy2), E_POINTER);
}

// Each test runs once per processor class, and the name generator turns the class into a readable
// suffix.
INSTANTIATE_TEST_SUITE_P(BothProcessors, VideoProcessorTest,
                         testing::Values(&CLSID_VrxVideoProcessor2, &CLSID_VrxVideoProcessor),
                         [](const testing::TestParamInfo<const CLSID*>& info) {
                             return *info.param == CLSID_VrxVideoProcessor2 ? "Processor2"
                                                                            : "Processor";
                         });

}  // namespace
