// The HAL's life: configure (reopening only on a changed request or after a
// stop), open and connect, run and halt, the per-frame buffers and commit,
// blank, stop and close.
#include "hal/hal.h"

#include <cstdlib>
#include <cstring>

#include "fourcc.h"
#include "hal/hal_globals.h"
#include "hal/vrx_walk.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_channel.h"
#include "vrx/ivrx_device.h"
#include "vrx/ivrx_enum.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "vrx/ivrx_mode.h"
#include "vrx/ivrx_output_control.h"
#include "vrx/vrx_ids.h"
#include "vrx/vrx_status.h"

namespace {

// Writes two black pixels per 32-bit word over the whole buffer; any trailing remainder of fewer
// than 4 bytes is left as it was.
void FillBlack(IVrxImage* video)
{
    DWORD* pixels = reinterpret_cast<DWORD*>(video->GetData());
    const DWORD count = video->GetDataSize() / 4;
    for (DWORD i = 0; i < count; ++i) pixels[i] = kYuy2Black;
}

void ZeroAux(IVrxBuffer* aux) { std::memset(aux->GetData(), 0, aux->GetSize()); }

}  // namespace

// Each HAL takes a hold on the process-wide lock state; Close gives it back.
CHal::CHal() { AcquireHalGlobals(); }

CHal::~CHal()
{
    // A HAL that was not closed is closed here, which also gives back its shared hold exactly
    // once.
    if (!closed_) Close();
    ReleaseAndClear(modeFormat_);
    ReleaseAndClear(control_);
    ReleaseAndClear(mode_);
    ReleaseChannels();
    free(channels_);
    ReleaseAndClear(device_);
    ReleaseAndClear(enum_);
}

int CHal::Configure(int flags, int width, int height, const Rational* rate, const Rational* aspect,
                    int connect, int* reopened)
{
    if (closed_) return 0;

    GUID board;
    uint32_t frequencyMask, sizeMask, aspectMask;
    ReadConfig(&board, &frequencyMask, &sizeMask, &aspectMask);
    OutputSettings wanted;
    wanted.Set(width, height, rate, aspect, board, frequencyMask, sizeMask, aspectMask);
    // Set before anything is tried, so a failed open also reports 1.
    if (reopened) *reopened = 1;

    if (control_) {
        // Keep the running output only when the last open really got it running.
        if (mode_ && opened_ && wanted == request_) {
            if (reopened) *reopened = 0;
            return 1;
        }
        // Stop releases mode_, so once the output has been stopped, the next equal request still
        // reopens.
        Stop();
        ReleaseDeviceObjects();
    }

    // The request is stored even when Open fails; opened_ then stays false, and the next Configure
    // reopens.
    request_ = wanted;
    return Open(&board, flags, width, height, rate, aspect, connect) >= 0 ? 1 : 0;
}

HRESULT CHal::Open(const GUID* board, int flags, int width, int height, const Rational* rate,
                   const Rational* aspect, int connect)
{
    if (closed_) return E_FAIL;
    CHalLock lock;
    HRESULT hr = SelectDevice(board, flags);
    // A named board that cannot be selected falls back to the first device that has an output
    // channel.
    if (FAILED(hr) && board) hr = SelectDevice(nullptr, flags);
    if (SUCCEEDED(hr)) {
        // A failed open leaves its channels; enumerate afresh, never on top.
        ReleaseChannels();
        hr = EnumChannels();
        if (SUCCEEDED(hr)) hr = SelectFormat(width, height, rate, aspect);
    }
    if ((connect & 1) && hr >= 0) hr = Connect();
    // True only when every step succeeded, including Connect when bit 0 asked for it.
    opened_ = hr >= 0;
    return hr;
}

HRESULT CHal::Connect()
{
    if (!device_ || !mode_) return E_FAIL;
    ReleaseAndClear(control_);
    IVrxOutputControl* control = nullptr;
    HRESULT hr = device_->QueryInterface(IID_IVrxOutputControl, reinterpret_cast<void**>(&control));
    if (FAILED(hr)) return hr;
    if (!control) return E_NOINTERFACE;
    control_ = control;
    // control_ is kept even when Attach or Run fails, so that Stop and Close can still act on it.
    hr = control_->Attach(0, mode_, 0);
    if (FAILED(hr)) return hr;
    return control_->Run(1);
}

int CHal::SetActive(int on)
{
    if (!control_) return 0;
    CHalLock lock;
    HRESULT hr;
    if (on == 0) {
        // The output is held before it is halted; when the hold fails, nothing is halted and 0 is
        // returned.
        if (FAILED(control_->SetHold(1))) return 0;
        hr = control_->Run(0);
    } else {
        // The Run result is not examined; Update alone decides the result.
        control_->Run(on);
        hr = control_->Update(0, 0);
    }
    return hr >= 0 ? 1 : 0;
}

HRESULT CHal::GetBuffers(IVrxImage** video, IVrxBuffer** aux)
{
    if (!control_) return E_FAIL;
    if (!video || !aux) return E_INVALIDARG;
    ReleaseAndClear(*video);
    ReleaseAndClear(*aux);

    CHalLock lock;
    HRESULT hr = control_->GetVideoBuffer(video, 0, 0);
    // Either warning still means that a video buffer was handed out.
    if (hr < 0 && hr != kVrxWarningVideoAndAux && hr != kVrxWarningVideoOnly) return hr;
    if (!*video) return E_FAIL;

    hr = control_->GetAuxBuffer(aux, 0, 0);
    if ((hr >= 0 || hr == kVrxWarningVideoAndAux) && *aux) return S_OK;
    // A success that brought no buffer becomes E_FAIL; any other failure is passed on as it is.
    if (hr >= 0 || hr == kVrxWarningVideoAndAux) hr = E_FAIL;

    // No auxiliary buffer: the frame goes back black; the caller releases it.
    FillBlack(*video);
    // The video buffer goes back to the device; its result is not examined, and *video keeps its
    // reference.
    control_->SubmitVideoBuffer(0);
    return hr;
}

HRESULT CHal::Commit()
{
    if (!control_) return E_FAIL;
    CHalLock lock;
    // Video first, then auxiliary, then Update; the first failure stops the sequence.
    HRESULT hr = control_->SubmitVideoBuffer(0);
    if (FAILED(hr)) return hr;
    hr = control_->SubmitAuxBuffer(0);
    if (FAILED(hr)) return hr;
    return control_->Update(0, 0);
}

int CHal::Blank()
{
    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    // Without buffers nothing is shown and there is no wait; both pointers are released either
    // way.
    if (SUCCEEDED(GetBuffers(&video, &aux))) {
        FillBlack(video);
        ZeroAux(aux);
        Commit();
        // Let the black frame reach the monitor before the caller stops it.
        Sleep(100);
    }
    ReleaseAndClear(aux);
    ReleaseAndClear(video);
    return 1;
}

int CHal::Stop()
{
    if (!control_) return 0;
    // Shows black before the output is released from hold, halted and detached; none of these
    // results is examined, and control_ is kept.
    Blank();
    control_->SetHold(0);
    control_->Run(0);
    control_->Detach(0);
    ReleaseAndClear(mode_);
    return 0;
}

int CHal::Close()
{
    if (closed_) return 0;
    if (control_) {
        control_->SetHold(0);
        SetActive(0);
    }
    // The enumerator is released only on close; a reopen keeps it.
    ReleaseAndClear(enum_);
    ReleaseDeviceObjects();
    closed_ = true;
    return ReleaseHalGlobals();
}

HRESULT CHal::GetFormat(IVrxFormat** out)
{
    if (!out) return E_INVALIDARG;
    // *out is released first, so on E_FAIL it is left cleared.
    ReleaseAndClear(*out);
    if (!modeFormat_) return E_FAIL;
    modeFormat_->AddRef();
    *out = modeFormat_;
    return S_OK;
}

// Everything but the enumerator, in the order a reopen and a close release it.
void CHal::ReleaseDeviceObjects()
{
    ReleaseAndClear(modeFormat_);
    ReleaseAndClear(control_);
    ReleaseAndClear(mode_);
    ReleaseChannels();
    ReleaseAndClear(device_);
}
