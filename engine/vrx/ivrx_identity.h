// The device id of a device or device item, reached by QueryInterface.
#pragma once

#include "vrx/vrx_slots.h"

struct IVrxIdentity : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetId(GUID* id) = 0;  // 3: the 16-byte device id
};
