// The fixture of the converter's tests: the testbed core engine beside the
// executable (both libraries held, so that chosen failures and counts last),
// one CConvert, images made to order, and the pixels the kernels give for
// them. Every test ends with the converter gone and no testbed object alive.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "core_engine_test_support.h"
#include "fourcc.h"
#include "loader/vrx_core_loader.h"
#include "pixel_kernels.h"
#include "testbed_core_engine.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"

// What a test image looks like.
struct ImageShape {
    int width;
    int height;
    DWORD fourcc;
    int bitCount;
    int padding = 0;  // bytes past each line's pixels (kTestbedPadByte)
    bool keyPlane = false;
    RECT rect = {0, 0, 0, 0};  // {0,0,0,0}: the whole picture
    int aspectX = 1;
    int aspectY = 1;

    ImageShape(int w, int h, DWORD cc, int bits) : width(w), height(h), fourcc(cc), bitCount(bits) {}
    ImageShape& Pad(int bytes) { padding = bytes; return *this; }
    ImageShape& Key() { keyPlane = true; return *this; }
    ImageShape& Rect(RECT r) { rect = r; return *this; }
    ImageShape& Aspect(int x, int y) { aspectX = x; aspectY = y; return *this; }
};

inline ImageShape Yuy2(int w, int h) { return ImageShape(w, h, kFourccYuy2, 16); }
inline ImageShape Bgra(int w, int h) { return ImageShape(w, h, kFourccBgra, 32); }
inline ImageShape Argb(int w, int h) { return ImageShape(w, h, kFourccArgb, 32); }

// Bytes of an image: picture, then key plane when it has one.
inline std::vector<BYTE> Snapshot(IVrxImage* image)
{
    const size_t bytes = static_cast<size_t>(image->GetPitch()) * image->GetHeight();
    std::vector<BYTE> copy(image->GetData(), image->GetData() + bytes);
    if (BYTE* key = image->GetKeyData()) copy.insert(copy.end(), key, key + bytes);
    return copy;
}

inline std::string RectText(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + "}";
}

inline RECT RectOf(IVrxImage* image)
{
    RECT r = {};
    image->GetRect(&r);
    return r;
}

// The first differing byte of two snapshots, as text; "" when equal.
inline std::string FirstDifference(const std::vector<BYTE>& actual, const std::vector<BYTE>& expected,
                                   int pitch)
{
    if (actual.size() != expected.size()) return "sizes differ";
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i]) {
            char text[96];
            snprintf(text, sizeof text, "byte %u (line %u, offset %u): %02X, expected %02X",
                     static_cast<unsigned>(i), static_cast<unsigned>(i / pitch),
                     static_cast<unsigned>(i % pitch), actual[i], expected[i]);
            return text;
        }
    return "";
}

// Lines of the expected picture: the kernel over the whole rectangle in one
// call, as one worker would convert both fields.
struct KernelRun {
    const BYTE* src;
    int srcPitch;
    int bytesPerPixel;
    BYTE* dst;
    BYTE* key;  // NULL: no key plane
    int dstPitch;
    int width;
    int lines;
};

// The RGB-to-YUY2 kernel that the system picks: ARGB or BGRA order, depth by
// bytes per pixel, Studio for colorSpace 1, BT.709 beyond 720.
inline void RunReferenceKernel(const KernelRun& r, bool argb, int colorSpace, bool bt709)
{
    const int srcSkip = r.srcPitch - r.bytesPerPixel * r.width;
    const int dstSkip = r.dstPitch - 2 * r.width;
    const bool wide = r.bytesPerPixel == 8;
    const bool full = colorSpace != 1;
#define REF_PICK(ns, op, order)                                                                 \
    (wide ? (full ? ns::op##_##order##16_Full_Sse2 : ns::op##_##order##16_Studio_Sse2)         \
          : (full ? ns::op##_##order##8_Full_Sse2 : ns::op##_##order##8_Studio_Sse2))
    int result;
    if (r.key) {
        PixelKernelKeyFn fn = argb ? (bt709 ? REF_PICK(bt709, RgbToYuy2Key, Argb) : REF_PICK(bt601, RgbToYuy2Key, Argb))
                                   : (bt709 ? REF_PICK(bt709, RgbToYuy2Key, Bgra) : REF_PICK(bt601, RgbToYuy2Key, Bgra));
        result = fn(r.src, r.dst, r.key, r.width, r.lines, srcSkip, dstSkip, dstSkip);
    } else {
        PixelKernelFn fn = argb ? (bt709 ? REF_PICK(bt709, RgbToYuy2, Argb) : REF_PICK(bt601, RgbToYuy2, Argb))
                                : (bt709 ? REF_PICK(bt709, RgbToYuy2, Bgra) : REF_PICK(bt601, RgbToYuy2, Bgra));
        result = fn(r.src, r.dst, r.width, r.lines, srcSkip, dstSkip);
    }
#undef REF_PICK
    ASSERT_EQ(result, 0);
}

class ConvertFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(core_.loaded());
        ASSERT_TRUE(eng_.loaded());
        core_.Reset();
        eng_.Reset();
        convert_ = new CConvert;
    }
    void TearDown() override
    {
        delete convert_;  // may have been replaced or removed by the test
        convert_ = nullptr;
        for (IVrxImage* image : images_) image->Release();
        images_.clear();
        // A test may leave the core engine held without a video processor.
        g_coreLoader.ReleaseCore();
        core_.Reset();
        eng_.Reset();
        ExpectNoLiveTestbedObjects();
    }

    // A test image, zero-filled, owned by the fixture.
    IVrxImage* Image(const ImageShape& shape)
    {
        TestbedFormatDesc desc = TestbedFormat(shape.width, shape.height, shape.fourcc, shape.bitCount);
        if (shape.rect.right != 0 || shape.rect.bottom != 0) desc.rect = shape.rect;
        desc.aspectX = shape.aspectX;
        desc.aspectY = shape.aspectY;
        IVrxFormat* format = nullptr;
        EXPECT_EQ(core_.CreateFormat(desc, &format), S_OK);
        IVrxImage* image = nullptr;
        const int pitch = shape.padding ? shape.width * shape.bitCount / 8 + shape.padding : 0;
        EXPECT_EQ(core_.CreateImageWithPitch(format, shape.keyPlane, pitch, &image), S_OK);
        format->Release();
        if (image) images_.push_back(image);
        return image;
    }

    // A source image with irregular pixels (alpha included).
    IVrxImage* Source(const ImageShape& shape, unsigned seed = 1)
    {
        IVrxImage* image = Image(shape);
        if (!image) return nullptr;
        std::mt19937 rng(seed);
        const int lineBytes = shape.width * shape.bitCount / 8;
        for (int y = 0; y < shape.height; ++y) {
            BYTE* line = image->GetData() + y * image->GetPitch();
            for (int i = 0; i < lineBytes; ++i) line[i] = static_cast<BYTE>(rng());
        }
        return image;
    }

    // dst's bytes as the conversion of src's rectangle at (dstLeft, dstTop) of
    // dst, starting from `before`, should leave them.
    std::vector<BYTE> Expected(IVrxImage* src, RECT srcRect, IVrxImage* dst, int dstLeft, int dstTop,
                               std::vector<BYTE> before, int colorSpace = 1, int rightEdge = -1)
    {
        const int pitch = dst->GetPitch();
        const size_t plane = static_cast<size_t>(pitch) * dst->GetHeight();
        KernelRun r;
        r.bytesPerPixel = src->GetBitCount() / 8;
        r.srcPitch = src->GetPitch();
        r.src = src->GetData() + srcRect.top * r.srcPitch + srcRect.left * r.bytesPerPixel;
        r.dstPitch = pitch;
        r.dst = before.data() + dstTop * pitch + 2 * dstLeft;
        r.key = dst->GetKeyData() ? before.data() + plane + dstTop * pitch + 2 * dstLeft : nullptr;
        r.width = (srcRect.right - srcRect.left) / 2 * 2;
        r.lines = srcRect.bottom - srcRect.top;
        if (rightEdge < 0) rightEdge = RectOf(dst).right;
        RunReferenceKernel(r, src->GetFourCC() == kFourccArgb, colorSpace, rightEdge > 720);
        return before;
    }

    std::vector<std::string> Log(bool withGeometry = true) const { return core_.CallLog(withGeometry); }

    TestbedCoreEngine core_{L"VrxCore.DLL"};
    TestbedCoreEngine eng_{L"VrxCoreEng.DLL"};
    CConvert* convert_ = nullptr;
    std::vector<IVrxImage*> images_;
};
