// The auxiliary buffer that the device hands out with each video frame.
#pragma once

#include "vrx/vrx_slots.h"

struct IVrxBuffer : public IUnknown {
    VRX_UNUSED_SLOT(3);
    VRX_UNUSED_SLOT(4);
    VRX_UNUSED_SLOT(5);
    VRX_UNUSED_SLOT(6);
    VRX_UNUSED_SLOT(7);
    virtual BYTE* STDMETHODCALLTYPE GetData() = 0;   // 8
    virtual DWORD STDMETHODCALLTYPE GetSize() = 0;   // 9: bytes at GetData
};
