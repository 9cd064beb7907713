// IVrxEnum over one list of the world: the devices, a device's items or an
// item's modes. Each Next hands out new objects; Reset goes back to the first.
#pragma once

#include "device_state.h"
#include "vrx/ivrx_enum.h"

class Enumerator final : public IVrxEnum {
public:
    enum Source { kDevices, kItems, kModes };

    // NULL when out of memory.
    static Enumerator* Create(Source source, int device = -1, int item = -1);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IVrxEnum
    HRESULT STDMETHODCALLTYPE Next(ULONG count, void** items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    DEVICE_UNUSED_SLOT("IVrxEnum", 4)

private:
    Enumerator(Source source, int device, int item);
    ~Enumerator() = default;

    const char* Name() const { return m_name; }
    int Size() const;                 // under DeviceLock
    IUnknown* MakeItem(int index);    // under DeviceLock

    DeviceRefCount<TestbedDeviceKindEnum> m_refs;
    Source m_source;
    int m_device;
    int m_item;
    int m_position = 0;
    char m_name[32];
};
