// The output side of a device, reached by QueryInterface on the device: a
// mode is attached and run, and every frame is a YUY2 video buffer and an
// auxiliary buffer obtained, filled and submitted. GetVideoBuffer and
// GetAuxBuffer may answer with the warnings of vrx_status.h and still hand
// out their buffer.
#pragma once

#include "vrx/vrx_slots.h"

struct IVrxBuffer;
struct IVrxImage;
struct IVrxMode;

struct IVrxOutputControl : public IUnknown {
    VRX_UNUSED_SLOT(3);
    // 4: binds the mode to the output; flags and reserved are 0.
    virtual HRESULT STDMETHODCALLTYPE Attach(DWORD flags, IVrxMode* mode, DWORD reserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE Detach(DWORD flags /* 0 */) = 0;  // 5
    virtual HRESULT STDMETHODCALLTYPE Run(int run) = 0;  // 6: 1 starts, 0 stops
    VRX_UNUSED_SLOT(7);
    // 8: shows what was submitted; both arguments are 0.
    virtual HRESULT STDMETHODCALLTYPE Update(DWORD flags, DWORD reserved) = 0;
    // 9: 1 before halting, 0 when stopping or closing.
    virtual HRESULT STDMETHODCALLTYPE SetHold(int hold) = 0;
    VRX_UNUSED_SLOT(10);
    VRX_UNUSED_SLOT(11);
    VRX_UNUSED_SLOT(12);
    // 13: the next video frame, an image of the attached mode; both flags 0.
    virtual HRESULT STDMETHODCALLTYPE GetVideoBuffer(IVrxImage** out, DWORD flags,
                                                     DWORD reserved) = 0;
    VRX_UNUSED_SLOT(14);
    virtual HRESULT STDMETHODCALLTYPE SubmitVideoBuffer(DWORD flags /* 0 */) = 0;  // 15
    VRX_UNUSED_SLOT(16);
    VRX_UNUSED_SLOT(17);
    VRX_UNUSED_SLOT(18);
    // 19: the auxiliary buffer that goes with the frame; both flags 0.
    virtual HRESULT STDMETHODCALLTYPE GetAuxBuffer(IVrxBuffer** out, DWORD flags,
                                                   DWORD reserved) = 0;
    VRX_UNUSED_SLOT(20);
    virtual HRESULT STDMETHODCALLTYPE SubmitAuxBuffer(DWORD flags /* 0 */) = 0;  // 21
};
