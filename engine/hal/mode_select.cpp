// Which video mode the HAL attaches for a requested frame size: the first of
// identical size, else the smallest that the frame fits after pixel-aspect
// correction, else the largest. The user's masks filter the modes only when
// they admit at least one.
#include "convert/convert.h"
#include "hal/hal.h"
#include "hal/vrx_walk.h"
#include "vrx/ivrx_channel.h"
#include "vrx/ivrx_enum.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_mode.h"

namespace {

// A mode kept during the walk, with a reference on it and on its format.
struct Candidate {
    IVrxMode* mode = nullptr;
    IVrxFormat* format = nullptr;
    SIZE size = {0, 0};

    ~Candidate() { Clear(); }
    void Clear()
    {
        ReleaseAndClear(format);
        ReleaseAndClear(mode);
    }
    void Take(IVrxMode* newMode, IVrxFormat* newFormat, SIZE newSize)
    {
        newMode->AddRef();
        newFormat->AddRef();
        Clear();
        mode = newMode;
        format = newFormat;
        size = newSize;
    }
};

// The format of a mode, NULL when it cannot be read.
IVrxFormat* ModeFormat(IVrxMode* mode)
{
    IVrxFormat* format = nullptr;
    if (FAILED(mode->GetFormat(&format))) return nullptr;
    return format;
}

// A 1080-line mode counts as a fit only at 1920 wide, a 720-line one only at 1280.
bool FitSizeAllowed(SIZE size)
{
    if (size.cy == 1080) return size.cx == 1920;
    if (size.cy == 720) return size.cx == 1280;
    return true;
}

// No larger in either dimension and smaller in at least one.
bool Smaller(SIZE a, SIZE than)
{
    return (than.cx >= a.cx && than.cy > a.cy) || (than.cx > a.cx && than.cy >= a.cy);
}

}  // namespace

HRESULT CHal::SelectFormat(int width, int height, const Rational* rate, const Rational* aspect)
{
    if (channelCount_ == 0 || !convert_) return E_FAIL;

    int requestAspect[2];
    GetPixelAspect(width, height, requestAspect);

    // First pass: whether the masks admit any mode at all.
    bool anyAllowed = false;
    bool anyPreferred = false;
    for (int c = 0; c < channelCount_; ++c) {
        IVrxEnum* modes = nullptr;
        HRESULT hr = channels_[c]->EnumModes(&modes);
        if (FAILED(hr)) return hr;
        if (!modes) return E_FAIL;
        modes->Reset();
        while (IVrxMode* mode = NextItem<IVrxMode>(modes)) {
            if (IVrxFormat* format = ModeFormat(mode)) {
                if (IsFormatAllowed(format)) anyAllowed = true;
                if (IsFormatPreferred(format, rate, aspect)) anyPreferred = true;
                format->Release();
            }
            mode->Release();
        }
        modes->Release();
    }

    // Second pass: rank the admitted modes.
    Candidate identical, fit, other;
    for (int c = 0; c < channelCount_ && !identical.mode; ++c) {
        IVrxEnum* modes = nullptr;
        HRESULT hr = channels_[c]->EnumModes(&modes);
        if (FAILED(hr)) return hr;
        if (!modes) return E_FAIL;
        while (IVrxMode* mode = NextItem<IVrxMode>(modes)) {
            IVrxFormat* format = ModeFormat(mode);
            if (!format || (anyAllowed && !IsFormatAllowed(format)) ||
                (anyPreferred && !IsFormatPreferred(format, rate, aspect))) {
                if (format) format->Release();
                mode->Release();
                continue;
            }
            SIZE size = {0, 0};
            format->GetSize(&size);
            int modeAspect[2] = {0, 0};
            format->GetAspect(modeAspect);
            // The stored request's size: Open passes the same as width and height.
            const int r = convert_->CheckSize(request_.width, request_.height, size.cx, size.cy,
                                              requestAspect[0], requestAspect[1], modeAspect[0],
                                              modeAspect[1]);
            if (r == 0) {
                identical.Take(mode, format, size);
            } else {
                if (r == 1 && FitSizeAllowed(size) && (!fit.mode || Smaller(size, fit.size)))
                    fit.Take(mode, format, size);
                if (!other.mode || Smaller(other.size, size)) other.Take(mode, format, size);
            }
            format->Release();
            mode->Release();
            if (identical.mode) break;
        }
        modes->Release();
    }

    Candidate* chosen = identical.mode ? &identical : fit.mode ? &fit : other.mode ? &other : nullptr;
    if (!chosen) return E_FAIL;
    ReleaseAndClear(modeFormat_);
    ReleaseAndClear(mode_);
    mode_ = chosen->mode;
    modeFormat_ = chosen->format;
    chosen->mode = nullptr;
    chosen->format = nullptr;
    return S_OK;
}
