// An enumerator of device objects: the device items of the device enumerator
// class, the items of a device (IVrxDevice::EnumItems) or the modes of a
// channel (IVrxChannel::EnumModes). Each item handed out carries a reference
// for the caller and is of the interface that the enumerator's source names.
#pragma once

#include "vrx/vrx_slots.h"

struct IVrxEnum : public IUnknown {
    // 3: up to count items into items[]; the walk ends on a failure, a NULL
    // item or zero fetched.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, void** items, ULONG* fetched) = 0;
    VRX_UNUSED_SLOT(4);
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;  // 5: back to the first item
};
