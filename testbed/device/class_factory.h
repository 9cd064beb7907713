// The class factory of either device-enumerator class: each CreateInstance
// makes a new enumerator of the world's devices.
#pragma once

#include <objbase.h>

#include "device_state.h"

class ClassFactory final : public IClassFactory {
public:
    static ClassFactory* Create(bool secondClass);  // NULL when out of memory

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    explicit ClassFactory(bool secondClass) : m_secondClass(secondClass) {}
    ~ClassFactory() = default;

    DeviceRefCount<TestbedDeviceKindClassFactory> m_refs;
    bool m_secondClass;
};
