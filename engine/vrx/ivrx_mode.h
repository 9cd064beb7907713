// A video mode of an output channel.
#pragma once

#include "vrx/vrx_slots.h"

struct IVrxFormat;

struct IVrxMode : public IUnknown {
    // 3: the mode's format: size, active rectangle, pixel aspect, rate, scan type.
    virtual HRESULT STDMETHODCALLTYPE GetFormat(IVrxFormat** out) = 0;
};
