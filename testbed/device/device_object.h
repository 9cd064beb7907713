// A device of the world, as the device enumerator's item and as the device
// object the item hands out (GetDevice); both answer the same calls.
#pragma once

#include "device_state.h"
#include "vrx/ivrx_device.h"

class DeviceObject final : public IVrxDevice {
public:
    static DeviceObject* Create(int device);  // NULL when out of memory

    // IUnknown: IVrxIdentity and IVrxOutputControl are objects of their own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IVrxDevice
    HRESULT STDMETHODCALLTYPE GetInfo(VrxInfo* info) override;
    HRESULT STDMETHODCALLTYPE EnumItems(DWORD kind, IVrxEnum** out) override;
    HRESULT STDMETHODCALLTYPE GetDevice(IVrxDevice** out) override;

private:
    explicit DeviceObject(int device);
    ~DeviceObject() = default;

    const char* Name() const { return m_name; }

    DeviceRefCount<TestbedDeviceKindDevice> m_refs;
    int m_device;
    GUID m_id = {};  // the record's id pointer points here while the object lives
    char m_name[16];
};
