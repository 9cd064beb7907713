// An output device, or a device item of the device enumerator, which hands
// out the device object itself (GetDevice). QueryInterface on either reaches
// IVrxIdentity, and on the device IVrxOutputControl.
#pragma once

#include "vrx/vrx_info.h"
#include "vrx/vrx_slots.h"

struct IVrxEnum;

struct IVrxDevice : public IUnknown {
    // 3: word 1 of the record points to the device id.
    virtual HRESULT STDMETHODCALLTYPE GetInfo(VrxInfo* info) = 0;
    // 4: the device's items (kind is always kVrxItemOutputChannel); each item
    // is an IVrxChannel.
    virtual HRESULT STDMETHODCALLTYPE EnumItems(DWORD kind, IVrxEnum** out) = 0;
    // 5: on a device item, the device object to keep.
    virtual HRESULT STDMETHODCALLTYPE GetDevice(IVrxDevice** out) = 0;
};
