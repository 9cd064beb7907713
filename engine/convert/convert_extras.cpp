// Routines of the converter that no deliverable calls: a word fill, a test
// picture, and a centred placement that leaves the rest of the frame as it is.
#include "convert/com_ref.h"
#include "convert/convert.h"
#include "convert/image_ops.h"
#include "loader/vrx_core_loader.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"

namespace {

constexpr DWORD kFourccRgba = 0x41424752;  // "RGBA"

int Distance(int a, int b) { return a > b ? a - b : b - a; }

}  // namespace

DWORD FillDwords(DWORD* words, DWORD value, int count)
{
    for (int i = 0; i < count; ++i) words[i] = value;
    return value;
}

// Builds a square test picture from the format's smaller side, with the width raised to the next
// even number; for example, a 1001 by 999 format gives side 999 and width 1000. The clone is
// edited, so the caller's format is left unchanged.
HRESULT CreateDiagonalsImage(IVrxFormat* format, IVrxImage** out)
{
    if (!format || !out) return E_INVALIDARG;
    *out = nullptr;
    ComRef<IVrxFormat> clone;
    HRESULT hr = Obtain(clone, [&](IVrxFormat** made) { return format->Clone(made); });
    if (FAILED(hr)) return hr;
    SIZE size = {0, 0};
    clone->GetSize(&size);
    const int side = size.cx < size.cy ? size.cx : size.cy;
    const int width = side + (side % 2);
    if (side <= 0) return E_INVALIDARG;
    hr = clone->SetFourCC(kFourccRgba);
    if (SUCCEEDED(hr)) hr = clone->SetBitCount(32);
    if (SUCCEEDED(hr)) hr = clone->SetAspect(1, 1);
    if (SUCCEEDED(hr)) hr = clone->SetScanType(2);
    if (SUCCEEDED(hr)) hr = clone->SetSize(width, side);
    if (SUCCEEDED(hr)) hr = clone->SetRect(0, 0, width, side);
    ComRef<IVrxImage> image;
    if (SUCCEEDED(hr))
        hr = Obtain(image, [&](IVrxImage** made) { return g_coreLoader.CreateImage(clone.get(), 1, made); });
    if (FAILED(hr)) return hr;
    const SIZE made = ImageSize(image.get());
    BYTE* data = image->GetData();
    // The core may hand back an image that differs from the request, so the size and depth are
    // checked before any line is written.
    if (!data || made.cx != width || made.cy != side || image->GetBitCount() != 32) return E_FAIL;
    const int pitch = image->GetPitch();
    for (int y = 0; y < side; ++y) {
        DWORD* line = reinterpret_cast<DWORD*>(data + static_cast<ptrdiff_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            const bool nearDiagonal = Distance(x, y) < 10 || Distance(x, side - 1 - y) < 10;
            line[x] = nearDiagonal ? 0x00FFFFFFu : 0u;
        }
    }
    *out = image.get();
    // The caller receives its own reference to the image.
    image->AddRef();
    return S_OK;
}

// Goes straight to CentredPlacement with each image's own size, so neither the even-width padding
// nor the black fill that Output does first happens here.
HRESULT CConvert::ConvertCentered(IVrxImage* src, IVrxImage* dst)
{
    if (!src || !dst) return E_INVALIDARG;
    return CentredPlacement(src, dst, ImageSize(src), ImageSize(dst));
}
