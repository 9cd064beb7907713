// The scaled path: the source converted to a YUY2 intermediate at its own
// size, scaled by the video processor and blitted, centred, into the black
// frame. Also the ranking of frame sizes against video modes.
#include <climits>
#include <cmath>

#include "convert/com_ref.h"
#include "convert/convert.h"
#include "convert/image_ops.h"
#include "fourcc.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"

namespace {

// A size worked out in double precision that an image can have.
bool UsableSide(double value) { return value >= 1.0 && value <= static_cast<double>(INT_MAX); }

}  // namespace

HRESULT CConvert::ScaleOutput(IVrxImage* src, IVrxImage* dst, int w, int h)
{
    ComRef<IVrxFormat> fmt;
    HRESULT hr = Obtain(fmt, [&](IVrxFormat** out) { return src->GetFormat(out); });
    if (FAILED(hr)) return hr;

    if (!m_yuy2) {
        ComRef<IVrxFormat> clone;
        hr = Obtain(clone, [&](IVrxFormat** out) { return fmt->Clone(out); });
        if (FAILED(hr)) return hr;
        SIZE c = {0, 0};
        clone->GetSize(&c);
        hr = clone->SetFourCC(kFourccYuy2);
        if (SUCCEEDED(hr)) hr = clone->SetBitCount(16);
        if (SUCCEEDED(hr)) hr = clone->SetRect(0, 0, c.cx, c.cy);
        if (SUCCEEDED(hr)) hr = CreateCoreImage(clone.get(), &m_yuy2);
        if (FAILED(hr)) return hr;
    }
    // Nothing is scaled from a conversion that failed.
    hr = ConvertFrame(src, m_yuy2);
    if (FAILED(hr)) return hr;

    ComRef<IVrxFormat> dfmt;
    hr = Obtain(dfmt, [&](IVrxFormat** out) { return dst->GetFormat(out); });
    if (FAILED(hr)) return hr;
    ComRef<IVrxFormat> clone2;
    hr = Obtain(clone2, [&](IVrxFormat** out) { return dfmt->Clone(out); });
    if (FAILED(hr)) return hr;

    SIZE size = {0, 0};
    fmt->GetSize(&size);
    int saxInt, sayInt, daxInt, dayInt;
    if (!FormatAspect(fmt.get(), &saxInt, &sayInt) || !FormatAspect(dfmt.get(), &daxInt, &dayInt))
        return E_FAIL;
    const double sax = saxInt, say = sayInt, dax = daxInt, day = dayInt;
    double sw = size.cx, sh = size.cy;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return E_FAIL;

    // Each step is one double operation, in this order.
    const double wd = std::trunc((day / dax) * w);  // the target width in frame pixels
    if (sw == wd)
        sh = std::trunc((say / sax) * sh);
    else
        sw = std::trunc((sax / say) * sw);
    if (sw <= 0 || sh <= 0) return E_FAIL;
    const double rw = w / sw;
    const double rh = h / sh;
    double W, H;
    if (rh <= rw) {
        H = h;
        if (w > sw && h > sh)
            W = std::trunc(sw * ((day * rh) / dax));
        else
            W = std::trunc(((sw * rh) * day) / dax);
    } else {
        W = wd;
        H = std::trunc(rw * sh);
    }
    if (!UsableSide(W) || !UsableSide(H)) return E_FAIL;
    int width = static_cast<int>(W);
    const int height = static_cast<int>(H);
    if (width % 2 != 0) --width;
    if (width <= 0) return E_FAIL;

    if (!m_scaled) {
        hr = clone2->SetSize(width, height);
        if (SUCCEEDED(hr)) hr = CreateCoreImage(clone2.get(), &m_scaled);
        if (FAILED(hr)) return hr;
    }
    hr = ProcessorConvert(m_yuy2, m_scaled);
    if (FAILED(hr)) return hr;

    RECT place = {0, 0, width, height};
    const SIZE c = ImageSize(m_scaled);
    const SIZE d = ImageSize(dst);
    if (c.cx < d.cx) {
        place.left = (d.cx - c.cx) / 2;
        place.right = place.left + c.cx;
    }
    if (c.cy < d.cy) {
        place.top = (d.cy - c.cy) / 2;
        if (place.top % 2 != 0) --place.top;
        place.bottom = place.top + c.cy;
    }
    ProcessorFill(kYuy2Black, dst);  // a failed fill is not examined
    return ProcessorBlit(m_scaled, &place, dst);
}

int CConvert::CheckSize(int w1, int h1, int w2, int h2, int ax1, int ay1, int ax2, int ay2)
{
    if (w1 == w2 && h1 == h2) return 0;
    if (w1 == 720 && w2 == 720 && ((h1 == 480 && h2 == 486) || (h1 == 486 && h2 == 480))) return 0;
    // Sizes are compared as displayed: a pixel aspect must have two positive parts.
    if (ax1 <= 0 || ay1 <= 0 || ax2 <= 0 || ay2 <= 0) return E_FAIL;
    double W1, W2, H1, H2;
    if (w1 != w2) {
        W1 = std::trunc(static_cast<double>(ax1) * w1 / ay1);
        W2 = std::trunc(static_cast<double>(ax2) * w2 / ay2);
        H1 = h1;
        H2 = h2;
    } else {
        W1 = w1;
        W2 = w2;
        H1 = std::trunc(static_cast<double>(ay1) * h1 / ax1);
        H2 = std::trunc(static_cast<double>(ay2) * h2 / ax2);
    }
    return (W1 <= W2 && H1 <= H2) ? 1 : E_FAIL;
}
