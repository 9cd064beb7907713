// Host pixel intake: a host's block of pixels copied into the kept source
// image, channel order made "ARGB" or "BGRA", alpha cleared, bottom-up rows
// put back in top-down order; then Output.
#include <cstring>

#include "convert/com_ref.h"
#include "convert/convert.h"
#include "convert/field_dispatch.h"
#include "convert/image_ops.h"
#include "convert/intake_rows.h"
#include "fourcc.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"

// Built without SSE2, so that it runs on any x86.
void CopyWordRowScalar(const BYTE* host, BYTE* image, int count, DWORD keep, int shift)
{
    for (int x = 0; x < count; ++x) {
        DWORD word;
        memcpy(&word, host + 4 * x, 4);
        word = (word << shift) & keep;
        memcpy(image + 4 * x, &word, 4);
    }
}

namespace {

int HostPixelBytes(bool hasAlpha, int bitsPerPixel)
{
    const int channels = hasAlpha ? 4 : 3;
    return bitsPerPixel == 64 ? 2 * channels : channels;
}

// One row of count pixels. The common 32-bit four-channel layouts move whole
// words; every other layout goes pixel by pixel.
void CopyRow(const BYTE* host, BYTE* image, int count, int order, bool hasAlpha, int bitsPerPixel,
             int hostStep)
{
    if (bitsPerPixel == 32 && hasAlpha && order != PixelOrderKeep) {
        const DWORD keep = order == PixelOrderBgra ? 0x00FFFFFFu : 0xFFFFFF00u;
        const int shift = order == PixelOrderRgba ? 8 : 0;
        if (g_hasSse2)
            CopyWordRowSse2(host, image, count, keep, shift);
        else
            CopyWordRowScalar(host, image, count, keep, shift);
        return;
    }
    const int imageStep = bitsPerPixel / 8;
    for (int x = 0; x < count; ++x)
        CConvert::CopyPixel(host + x * hostStep, image + x * imageStep, order, hasAlpha, bitsPerPixel);
}

template <class Channel>
void CopyChannels(const void* src, void* dst, int order, bool hasAlpha)
{
    Channel c[4];
    memcpy(c, src, sizeof(Channel) * (hasAlpha ? 4 : 3));
    Channel out[4];
    switch (order) {
    case PixelOrderArgb:  // A R G B or R G B -> 0 R G B
        out[0] = 0;
        memcpy(out + 1, hasAlpha ? c + 1 : c, 3 * sizeof(Channel));
        break;
    case PixelOrderBgra:  // B G R (A) -> B G R 0
        memcpy(out, c, 3 * sizeof(Channel));
        out[3] = 0;
        break;
    default:  // PixelOrderRgba: R G B (A) -> 0 R G B
        out[0] = 0;
        memcpy(out + 1, c, 3 * sizeof(Channel));
        break;
    }
    memcpy(dst, out, sizeof out);
}

}  // namespace

int CConvert::CopyPixel(const void* src, void* dst, int order, int hasAlpha, int bitsPerPixel)
{
    if (order == PixelOrderKeep) return 0;
    if (bitsPerPixel == 64)
        CopyChannels<WORD>(src, dst, order, hasAlpha != 0);
    else
        CopyChannels<BYTE>(src, dst, order, hasAlpha != 0);
    return 0;
}

HRESULT CConvert::MakeSourceImage(IVrxImage* dst, int width, int height, int aspectX, int aspectY,
                                  int order, int bitsPerPixel)
{
    ComRef<IVrxFormat> clone;
    HRESULT hr = CloneImageFormat(dst, clone);
    if (FAILED(hr)) return hr;
    hr = clone->SetSize(width, height);
    if (SUCCEEDED(hr)) hr = clone->SetAspect(aspectX, aspectY);
    if (SUCCEEDED(hr)) hr = clone->SetScanType(2);
    if (SUCCEEDED(hr)) hr = clone->SetRect(0, 0, width, height);
    if (SUCCEEDED(hr) && order != PixelOrderKeep)
        hr = clone->SetFourCC(order == PixelOrderBgra ? kFourccBgra : kFourccArgb);
    if (SUCCEEDED(hr)) hr = clone->SetBitCount(bitsPerPixel);
    if (SUCCEEDED(hr)) hr = CreateCoreImage(clone.get(), &m_source);
    if (FAILED(hr)) return hr;
    if (m_source->GetBitCount() != bitsPerPixel) {
        ReleaseAndClear(m_source);
        return E_FAIL;  // pixels of another size would not fit its lines
    }
    return S_OK;
}

HRESULT CConvert::OutputPixels(IVrxImage* dst, const void* pixels, int width, int height,
                               int aspectX, int aspectY, DWORD flags, int bitsPerPixel)
{
    const int order = static_cast<int>(flags & PixelOrderMask);
    const bool hasAlpha = (flags & OutputHasAlpha) != 0;
    const DWORD mode = flags & ScaleModeMask;
    if (!dst || !pixels) return E_INVALIDARG;
    // The block and the image must have a size whose bytes can be counted in 32 bits.
    const int copyBits = (bitsPerPixel == 64) ? 64 : 32;
    if (width <= 0 || height <= 0) return E_INVALIDARG;
    const unsigned long long pixelCount = static_cast<unsigned long long>(width) * height;
    if (pixelCount * (copyBits / 8) > 0xFFFFFFFFull) return E_INVALIDARG;

    if (mode != m_scaleMode) ReleaseImages();
    m_scaleMode = mode;

    if (m_source) {
        const DWORD fourcc = m_source->GetFourCC();
        if (m_source->GetBitCount() != bitsPerPixel)
            ReleaseImages();
        else if (order == PixelOrderBgra && fourcc != kFourccBgra)
            ReleaseImages();
        else if ((order == PixelOrderArgb || order == PixelOrderRgba) && fourcc != kFourccArgb)
            ReleaseImages();
    }
    bitsPerPixel = copyBits;
    if (!m_source) {
        const HRESULT hr = MakeSourceImage(dst, width, height, aspectX, aspectY, order, bitsPerPixel);
        if (FAILED(hr)) return hr;
    }

    if (order != PixelOrderKeep) {
        // Never more of the host block than width x height pixels, never more
        // of the image than its own size.
        const SIZE c = ImageSize(m_source);
        const int cw = c.cx < width ? c.cx : width;
        const int ch = c.cy < height ? c.cy : height;
        BYTE* data = m_source->GetData();
        if (!data) return E_FAIL;
        const int pitch = m_source->GetPitch();
        const int hostStep = HostPixelBytes(hasAlpha, bitsPerPixel);
        const size_t hostRow = static_cast<size_t>(width) * hostStep;
        const BYTE* host = static_cast<const BYTE*>(pixels);
        const bool bottomUp = (flags & OutputBottomUp) != 0;
        for (int row = 0; row < ch; ++row) {
            const int y = bottomUp ? ch - 1 - row : row;
            CopyRow(host + row * hostRow, data + static_cast<ptrdiff_t>(y) * pitch, cw, order,
                    hasAlpha, bitsPerPixel, hostStep);
        }
    }
    return Output(m_source, dst, flags);
}
