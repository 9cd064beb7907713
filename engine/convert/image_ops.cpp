/*
 * Thin wrappers over core image and format calls. The getters start from zeros so that an
 * untouched result reads as empty. Cloning and creation go through Obtain, so a failed call
 * returns its HRESULT.
 */
#include "convert/image_ops.h"

#include "loader/vrx_core_loader.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"

SIZE ImageSize(IVrxImage* image)
{
    SIZE size = {0, 0};
    // The result of GetSize is not examined; if the call fills nothing, the size is 0 by 0.
    image->GetSize(&size);
    return size;
}

RECT ImageRect(IVrxImage* image)
{
    RECT rect = {0, 0, 0, 0};
    image->GetRect(&rect);
    return rect;
}

bool ImageAspect(IVrxImage* image, int* x, int* y)
{
    int aspect[2] = {0, 0};
    if (FAILED(image->GetAspect(aspect))) return false;
    *x = aspect[0];
    *y = aspect[1];
    return *x > 0 && *y > 0;
}

bool FormatAspect(IVrxFormat* format, int* x, int* y)
{
    int aspect[2] = {0, 0};
    // Unlike ImageAspect, a failure here is not checked, and the zero start makes the result
    // false.
    format->GetAspect(aspect);
    *x = aspect[0];
    *y = aspect[1];
    return *x > 0 && *y > 0;
}

// The live format is cloned, so changes to the clone reach the image only when the clone is
// applied with SetFormat.
HRESULT CloneImageFormat(IVrxImage* image, ComRef<IVrxFormat>& clone)
{
    ComRef<IVrxFormat> format;
    HRESULT hr = Obtain(format, [&](IVrxFormat** out) { return image->GetFormat(out); });
    if (FAILED(hr)) return hr;
    return Obtain(clone, [&](IVrxFormat** out) { return format->Clone(out); });
}

HRESULT SetActiveRect(IVrxImage* image, const RECT& rect)
{
    ComRef<IVrxFormat> format;
    HRESULT hr = Obtain(format, [&](IVrxFormat** out) { return image->GetFormat(out); });
    if (FAILED(hr)) return hr;
    return format->SetRect(rect.left, rect.top, rect.right, rect.bottom);
}

HRESULT CreateCoreImage(IVrxFormat* format, IVrxImage** member)
{
    return ObtainInto(*member,
                      [&](IVrxImage** out) { return g_coreLoader.CreateImage(format, 1, out); });
}
