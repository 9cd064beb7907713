// CConvert::Output: brings the source to an even width and matches it to the
// device frame directly, centred, or through the scaled path.
#include <cmath>
#include <cstring>

#include "convert/com_ref.h"
#include "convert/convert.h"
#include "convert/image_ops.h"
#include "fourcc.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"

namespace {

int LoweredToEven(int value) { return (value % 2 != 0) ? value - 1 : value; }

bool IsDirect(SIZE s, SIZE d)
{
    if (s.cx == d.cx && s.cy == d.cy) return true;
    return s.cx == 720 && d.cx == 720 &&
           ((s.cy == 480 && d.cy == 486) || (s.cy == 486 && d.cy == 480));
}

// Lines first to first + 2 of dst in black: (3 x pitch) / 4 words from the
// start of the first, the bytes after each picture line included.
void FillThreeLines(IVrxImage* dst, int first)
{
    BYTE* data = dst->GetData();
    if (!data) return;
    const unsigned pitch = static_cast<unsigned>(dst->GetPitch());
    FillDwords(reinterpret_cast<DWORD*>(data + first * pitch), kYuy2Black,
               static_cast<int>((3u * pitch) / 4u));
}

}  // namespace

HRESULT CConvert::Output(IVrxImage* src, IVrxImage* dst, DWORD flags)
{
    const DWORD mode = flags & ScaleModeMask;
    if (!src || !dst) return E_INVALIDARG;
    // The kernels read 32- and 64-bit pixels only.
    const int bitCount = src->GetBitCount();
    if (bitCount != 32 && bitCount != 64) return E_INVALIDARG;

    HRESULT hr = CreateVideoProcessor();
    if (FAILED(hr)) return hr;
    if (mode != m_scaleMode) ReleaseIntermediates();

    ComRef<IVrxImage> source;
    hr = Obtain(source, [&](IVrxImage** out) { return PadToEvenWidth(src, out); });
    if (FAILED(hr)) return hr;

    const SIZE s = ImageSize(source.get());
    const SIZE d = ImageSize(dst);
    if (IsDirect(s, d)) return DirectPlacement(source.get(), dst, s, d);

    switch (mode) {
    case ScaleCenter:
    case ScaleFixAspect:
        if (s.cx > d.cx || s.cy > d.cy) return FillPlacement(source.get(), dst, d);
        ProcessorFill(kYuy2Black, dst);  // a failed fill is not examined
        if (mode == ScaleCenter) return CentredPlacement(source.get(), dst, s, d);
        {
            int ax, ay, px, py;
            if (!ImageAspect(source.get(), &ax, &ay) || !ImageAspect(dst, &px, &py)) return E_FAIL;
            // The displayed widths of source and frame.
            const double sdw = std::trunc(static_cast<double>(ax) * s.cx / ay);
            const double ddw = std::trunc(static_cast<double>(px) * d.cx / py);
            if (sdw > ddw) return FillPlacement(source.get(), dst, d);
            return ScaleOutput(source.get(), dst, static_cast<int>(sdw), s.cy);
        }
    case ScaleForceFit:
        return FillPlacement(source.get(), dst, d);
    default:
        return E_FAIL;  // ScaleNone: sizes differ and nothing may be scaled
    }
}

HRESULT CConvert::DirectPlacement(IVrxImage* source, IVrxImage* dst, SIZE s, SIZE d)
{
    const RECT r = ImageRect(dst);
    HRESULT hr = S_OK;
    if ((r.top == 0 && r.bottom == 0) || r.bottom != d.cy || r.right != d.cx)
        hr = SetActiveRect(dst, RECT{0, 0, d.cx, d.cy});
    if (FAILED(hr)) return hr;
    if (s.cy == 480 && d.cy == 486) {
        FillThreeLines(dst, 0);
        FillThreeLines(dst, 483);
        hr = SetActiveRect(dst, RECT{0, 3, d.cx, d.cy - 3});
    } else if (s.cy == 486 && d.cy == 480) {
        // The source keeps this rectangle after the call.
        const RECT sr = ImageRect(source);
        hr = SetActiveRect(source, RECT{sr.left, 3, sr.right, s.cy - 3});
    }
    if (FAILED(hr)) return hr;
    return ConvertFrame(source, dst);
}

HRESULT CConvert::CentredPlacement(IVrxImage* source, IVrxImage* dst, SIZE s, SIZE d)
{
    ComRef<IVrxFormat> clone;
    HRESULT hr = CloneImageFormat(dst, clone);
    if (FAILED(hr)) return hr;
    const int left = LoweredToEven((d.cx - s.cx) / 2);
    const int top = LoweredToEven((d.cy - s.cy) / 2);
    hr = clone->SetRect(left, top, left + s.cx, top + s.cy);
    if (FAILED(hr)) return hr;
    // The frame keeps this format after the call.
    hr = dst->SetFormat(clone.get(), 0);
    if (FAILED(hr)) return hr;
    return ConvertFrame(source, dst);
}

// Scaled to fill the frame: the target width is the frame's own width in
// square-pixel units.
HRESULT CConvert::FillPlacement(IVrxImage* source, IVrxImage* dst, SIZE d)
{
    int px, py;
    if (!ImageAspect(dst, &px, &py)) return E_FAIL;
    const double w = std::trunc(d.cx / (static_cast<double>(py) / px));
    return ScaleOutput(source, dst, static_cast<int>(w), d.cy);
}

HRESULT CConvert::PadToEvenWidth(IVrxImage* src, IVrxImage** out)
{
    if (!src || !out) return E_INVALIDARG;
    const SIZE s = ImageSize(src);
    if (s.cx % 2 == 0) {
        src->AddRef();
        *out = src;
        return S_OK;
    }
    const int bitCount = src->GetBitCount();
    const int bytesPerPixel = bitCount / 8;
    if (bytesPerPixel != 4 && bytesPerPixel != 8) return E_INVALIDARG;
    // A kept copy serves only a source of its own kind; another is made for any other.
    if (m_evenWidth) {
        const SIZE e = ImageSize(m_evenWidth);
        if (e.cx != s.cx + 1 || e.cy != s.cy || m_evenWidth->GetBitCount() != bitCount ||
            m_evenWidth->GetFourCC() != src->GetFourCC())
            ReleaseAndClear(m_evenWidth);
    }
    if (!m_evenWidth) {
        ComRef<IVrxFormat> clone;
        HRESULT hr = CloneImageFormat(src, clone);
        if (FAILED(hr)) return hr;
        hr = clone->SetSize(s.cx + 1, s.cy);
        if (SUCCEEDED(hr)) hr = clone->SetRect(0, 0, s.cx + 1, s.cy);
        if (SUCCEEDED(hr)) hr = CreateCoreImage(clone.get(), &m_evenWidth);
        if (FAILED(hr)) return hr;
        const SIZE e = ImageSize(m_evenWidth);
        if (e.cx != s.cx + 1 || e.cy != s.cy || m_evenWidth->GetBitCount() != bitCount) {
            ReleaseAndClear(m_evenWidth);
            return E_FAIL;  // not the image asked for: nothing may be copied into it
        }
    }
    // Each line: the source's pixels, then one pad pixel of 16 in each colour
    // channel (16-bit channels hold it as 16 << 7) and 0 in the fourth.
    const BYTE* from = src->GetData();
    BYTE* to = m_evenWidth->GetData();
    if (!from || !to) return E_FAIL;
    const int fromPitch = src->GetPitch();
    const int toPitch = m_evenWidth->GetPitch();
    const size_t lineBytes = static_cast<size_t>(s.cx) * bytesPerPixel;
    static const WORD kPad64[4] = {0x0800, 0x0800, 0x0800, 0};
    static const DWORD kPad32 = 0x00101010;
    for (int y = 0; y < s.cy; ++y) {
        const BYTE* line = from + static_cast<ptrdiff_t>(y) * fromPitch;
        BYTE* copy = to + static_cast<ptrdiff_t>(y) * toPitch;
        memcpy(copy, line, lineBytes);
        if (bytesPerPixel == 4)
            memcpy(copy + lineBytes, &kPad32, 4);
        else
            memcpy(copy + lineBytes, kPad64, 8);
    }
    m_evenWidth->AddRef();
    *out = m_evenWidth;
    return S_OK;
}
