// An item of a device; word 1 of its record tells its kind, and the kind
// kVrxItemOutputChannel marks an output channel, whose modes are enumerated.
#pragma once

#include "vrx/vrx_info.h"
#include "vrx/vrx_slots.h"

struct IVrxEnum;

struct IVrxChannel : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetInfo(VrxInfo* info) = 0;  // 3: word 1 is the kind
    // 4: the channel's video modes; each item is an IVrxMode.
    virtual HRESULT STDMETHODCALLTYPE EnumModes(IVrxEnum** out) = 0;
};
