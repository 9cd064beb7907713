#include "video_processors.h"

#include "vrx/ivrx_image.h"
#include "yuy2_ops.h"

namespace {

constexpr DWORD kFourccYuy2 = 0x32595559;

// The image's pixels when it is an even-width YUY2 picture.
bool Yuy2PictureOf(IVrxImage* image, Yuy2Picture* picture)
{
    if (image->GetFourCC() != kFourccYuy2 || image->GetBitCount() != 16) return false;
    picture->data = image->GetData();
    picture->pitch = image->GetPitch();
    picture->width = image->GetWidth();
    picture->height = image->GetHeight();
    return picture->data && picture->width > 0 && picture->width % 2 == 0 && picture->height > 0;
}

}  // namespace

HRESULT VideoConvert(IVrxImage* src, IVrxImage* dst)
{
    TestbedLog("Convert");
    if (!src || !dst) return E_POINTER;
    Yuy2Picture s, d;
    if (!Yuy2PictureOf(src, &s) || !Yuy2PictureOf(dst, &d)) return E_INVALIDARG;
    return ScaleYuy2Bilinear(s, d) ? S_OK : E_OUTOFMEMORY;
}

HRESULT VideoBlit(DWORD flags, IVrxImage* src, const RECT* rect, IVrxImage* dst)
{
    if (rect)
        TestbedLog("Blit %lu {%ld,%ld,%ld,%ld}", static_cast<unsigned long>(flags), rect->left,
                   rect->top, rect->right, rect->bottom);
    else
        TestbedLog("Blit %lu NULL", static_cast<unsigned long>(flags));
    if (!src || !dst) return E_POINTER;
    Yuy2Picture s, d;
    if (!Yuy2PictureOf(src, &s) || !Yuy2PictureOf(dst, &d)) return E_INVALIDARG;
    const RECT whole = {0, 0, s.width, s.height};
    const RECT& r = rect ? *rect : whole;
    BlitYuy2(s, d, r.left, r.top, r.right - r.left, r.bottom - r.top);
    return S_OK;
}

HRESULT VideoFill(DWORD value, DWORD flags, IVrxImage* dst)
{
    TestbedLog("Fill %08lX %lu", static_cast<unsigned long>(value), static_cast<unsigned long>(flags));
    if (!dst) return E_POINTER;
    Yuy2Picture d;
    if (!Yuy2PictureOf(dst, &d)) return E_INVALIDARG;
    FillYuy2(d, value);
    return S_OK;
}
