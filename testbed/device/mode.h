// A video mode of an item; each GetFormat makes a new testbed core-engine
// format of the mode, so a caller that changes or clones it changes nothing here.
#pragma once

#include "device_state.h"
#include "vrx/ivrx_mode.h"

// How the output control recognises a mode of its own world.
struct ITestbedDeviceMode : public IUnknown {
    virtual void STDMETHODCALLTYPE GetPlace(int* device, int* item, int* mode) = 0;
};

// {2D6A3C71-9E48-4F0B-8B15-6A7C9D0E1F22}: private to the testbed device.
inline constexpr IID IID_ITestbedDeviceMode =
    {0x2D6A3C71, 0x9E48, 0x4F0B, {0x8B, 0x15, 0x6A, 0x7C, 0x9D, 0x0E, 0x1F, 0x22}};

class Mode final : public IVrxMode, public ITestbedDeviceMode {
public:
    static Mode* Create(int device, int item, int mode);  // NULL when out of memory

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetFormat(IVrxFormat** out) override;

    void STDMETHODCALLTYPE GetPlace(int* device, int* item, int* mode) override;

private:
    Mode(int device, int item, int mode);
    ~Mode() = default;

    DeviceRefCount<TestbedDeviceKindMode> m_refs;
    int m_device;
    int m_item;
    int m_mode;
    char m_name[32];
};

// The place of one of our modes: false for NULL or a foreign object.
bool ModePlace(IVrxMode* mode, int* device, int* item, int* index);
