// The main interface of "VrxCoreEng.DLL", asked only when IVrxCore refuses
// to create an object.
#pragma once

#include "vrx/vrx_slots.h"

struct IVrxCoreEng : public IUnknown {
    VRX_UNUSED_SLOT(3);
    VRX_UNUSED_SLOT(4);
    // 5: the same operation as IVrxCore::CreateObject.
    virtual HRESULT STDMETHODCALLTYPE CreateObject(const char* file, int line, IUnknown* outer,
                                                   REFCLSID clsid, void** out) = 0;
};
