// An item of a device; kind 2 marks an output channel, whose modes it lists.
#pragma once

#include "device_state.h"
#include "vrx/ivrx_channel.h"

class Channel final : public IVrxChannel {
public:
    static Channel* Create(int device, int item);  // NULL when out of memory

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetInfo(VrxInfo* info) override;
    HRESULT STDMETHODCALLTYPE EnumModes(IVrxEnum** out) override;

private:
    Channel(int device, int item);
    ~Channel() = default;

    DeviceRefCount<TestbedDeviceKindChannel> m_refs;
    int m_device;
    int m_item;
    char m_name[24];
};
