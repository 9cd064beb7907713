// IVrxIdentity of a device or device item: its id, as a separate object.
#pragma once

#include "device_state.h"
#include "vrx/ivrx_identity.h"

class Identity final : public IVrxIdentity {
public:
    static Identity* Create(int device, const GUID& id);  // NULL when out of memory

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetId(GUID* id) override;

private:
    Identity(int device, const GUID& id);
    ~Identity() = default;

    DeviceRefCount<TestbedDeviceKindIdentity> m_refs;
    int m_device;
    GUID m_id;
    char m_name[16];
};
