/*
 * Carries out the video processors' Convert, Blit and Fill on core-engine images. Each one logs
 * the call with the image sizes as its geometry, checks its pointers and takes any injected
 * failure for that call. It then requires YUY2 pictures and hands their pixels to the routines in
 * yuy2_ops. Logging comes first, so calls that are rejected still appear in the call log.
 */
#include "video_processors.h"

#include <cstdio>

#include "vrx/ivrx_image.h"
#include "yuy2_ops.h"

namespace {

constexpr DWORD kFourccYuy2 = 0x32595559;

// The image's pixels when it is an even-width YUY2 picture.
bool Yuy2PictureOf(IVrxImage* image, Yuy2Picture* picture)
{
    // Accepts only this FourCC at 16 bits per pixel, then also requires data, a positive height
    // and a positive even width, as the pixel-pair routines need. The picture is filled in even
    // when the result is false.
    if (image->GetFourCC() != kFourccYuy2 || image->GetBitCount() != 16) return false;
    picture->data = image->GetData();
    picture->pitch = image->GetPitch();
    picture->width = image->GetWidth();
    picture->height = image->GetHeight();
    return picture->data && picture->width > 0 && picture->width % 2 == 0 && picture->height > 0;
}

// "WxH" of an image for the call log.
const char* SizeText(IVrxImage* image, char (&text)[24])
{
    // A NULL image is logged as 0x0.
    SIZE size = {0, 0};
    if (image) image->GetSize(&size);
    snprintf(text, sizeof text, "%ldx%ld", size.cx, size.cy);
    return text;
}

}  // namespace

HRESULT VideoConvert(IVrxImage* src, IVrxImage* dst)
{
    char srcText[24], dstText[24], geometry[56];
    snprintf(geometry, sizeof geometry, "%s -> %s", SizeText(src, srcText), SizeText(dst, dstText));
    TestbedLogWith(geometry, "Convert");
    if (!src || !dst) return E_POINTER;
    // The failure is taken after the pointer check, so calls with NULL images do not use up an
    // armed failure.
    HRESULT hr = TestbedTakeFailure(TestbedCallConvert);
    if (FAILED(hr)) return hr;
    Yuy2Picture s, d;
    if (!Yuy2PictureOf(src, &s) || !Yuy2PictureOf(dst, &d)) return E_INVALIDARG;
    // The scaler returns false only when it cannot allocate working memory, which is reported here
    // as E_OUTOFMEMORY.
    return ScaleYuy2Bilinear(s, d) ? S_OK : E_OUTOFMEMORY;
}

HRESULT VideoBlit(DWORD flags, IVrxImage* src, const RECT* rect, IVrxImage* dst)
{
    char srcText[24], dstText[24], geometry[56];
    snprintf(geometry, sizeof geometry, "%s -> %s", SizeText(src, srcText), SizeText(dst, dstText));
    if (rect)
        TestbedLogWith(geometry, "Blit %lu {%ld,%ld,%ld,%ld}", static_cast<unsigned long>(flags),
                       rect->left, rect->top, rect->right, rect->bottom);
    else
        TestbedLogWith(geometry, "Blit %lu NULL", static_cast<unsigned long>(flags));
    if (!src || !dst) return E_POINTER;
    HRESULT hr = TestbedTakeFailure(TestbedCallBlit);
    if (FAILED(hr)) return hr;
    Yuy2Picture s, d;
    if (!Yuy2PictureOf(src, &s) || !Yuy2PictureOf(dst, &d)) return E_INVALIDARG;
    const RECT whole = {0, 0, s.width, s.height};
    // A NULL rect means the whole source placed at the origin: for a 320x240 source,
    // {0,0,320,240}.
    const RECT& r = rect ? *rect : whole;
    BlitYuy2(s, d, r.left, r.top, r.right - r.left, r.bottom - r.top);
    // BlitYuy2 does the clipping, so a rectangle that lies outside the destination still returns
    // S_OK.
    return S_OK;
}

HRESULT VideoFill(DWORD value, DWORD flags, IVrxImage* dst)
{
    char dstText[24];
    TestbedLogWith(SizeText(dst, dstText), "Fill %08lX %lu", static_cast<unsigned long>(value),
                   static_cast<unsigned long>(flags));
    if (!dst) return E_POINTER;
    HRESULT hr = TestbedTakeFailure(TestbedCallFill);
    if (FAILED(hr)) return hr;
    Yuy2Picture d;
    if (!Yuy2PictureOf(dst, &d)) return E_INVALIDARG;
    FillYuy2(d, value);
    return S_OK;
}
