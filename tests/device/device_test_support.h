// Shared by the tests of the testbed output device: the registered library
// held for the test with a fresh default world, COM initialised, the device
// enumerator created as the HAL creates it, walks by slot number, and the
// proof that nothing is left alive.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vtable_slot.h"
#include "testbed_core_engine.h"
#include "testbed_device.h"
#include "vrx/ivrx_channel.h"
#include "vrx/ivrx_device.h"
#include "vrx/ivrx_enum.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_identity.h"
#include "vrx/ivrx_mode.h"
#include "vrx/ivrx_output_control.h"
#include "vrx/vrx_ids.h"
#include "vrx/vrx_info.h"

constexpr DWORD kYuy2 = 0x32595559;

// Slots of the output-device interfaces.
enum : int {
    kNext = 3, kReset = 5,
    kGetInfo = 3, kEnumItems = 4, kGetDevice = 5,
    kGetId = 3, kEnumModes = 4, kGetFormat = 3,
    kAttach = 4, kDetach = 5, kRun = 6, kUpdate = 8, kSetHold = 9, kGetVideoBuffer = 13,
    kSubmitVideoBuffer = 15, kGetAuxBuffer = 19, kSubmitAuxBuffer = 21,
};

// One Next by slot: the item (NULL at the end), with the status and count.
struct Fetched {
    HRESULT hr;
    IUnknown* item;
    ULONG fetched;
};
inline Fetched NextBySlot(IVrxEnum* e)
{
    Fetched f = {E_FAIL, nullptr, 99};
    f.hr = CallSlot<HRESULT>(e, kNext, 1ul, reinterpret_cast<void**>(&f.item), &f.fetched);
    return f;
}

// Every item of an enumerator, each with a reference for the caller.
template <class T>
std::vector<T*> WalkAll(IVrxEnum* e)
{
    std::vector<T*> items;
    for (;;) {
        Fetched f = NextBySlot(e);
        if (FAILED(f.hr) || !f.item || f.fetched == 0) break;
        items.push_back(reinterpret_cast<T*>(f.item));
    }
    return items;
}

template <class T>
void ReleaseAll(std::vector<T*>& items)
{
    for (T* item : items) item->Release();
    items.clear();
}

inline std::string GuidText(const GUID& g) { return TestbedGuidText(g); }

class DeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device_.loaded()) << "VrxDevice.dll is not registered in this prefix";
        device_.DefaultWorld();
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    }
    void TearDown() override
    {
        device_.ClearKnobs();
        EXPECT_EQ(device_.LiveObjects(), 0) << "device objects left";
        EXPECT_EQ(TestbedLiveObjectsIfLoaded(L"VrxCore.DLL"), 0) << "core-engine objects left";
        EXPECT_EQ(FirstUnused(), "")
            << "a placeholder slot was called";
        CoUninitialize();
    }

    // The device enumerator as the HAL makes it.
    IVrxEnum* CreateDevices(REFCLSID clsid = CLSID_VrxDeviceEnum, HRESULT* result = nullptr)
    {
        IVrxEnum* devices = nullptr;
        const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVrxEnum,
                                            reinterpret_cast<void**>(&devices));
        if (result) *result = hr;
        return devices;
    }

    // Device n of the world, through the enumerator (an item) and GetDevice.
    IVrxDevice* DeviceAt(int n)
    {
        IVrxEnum* devices = CreateDevices();
        if (!devices) return nullptr;
        std::vector<IVrxDevice*> items = WalkAll<IVrxDevice>(devices);
        devices->Release();
        IVrxDevice* device = nullptr;
        if (n < static_cast<int>(items.size())) items[n]->GetDevice(&device);
        ReleaseAll(items);
        return device;
    }

    IVrxOutputControl* ControlOf(IVrxDevice* device)
    {
        IVrxOutputControl* control = nullptr;
        device->QueryInterface(IID_IVrxOutputControl, reinterpret_cast<void**>(&control));
        return control;
    }

    // Mode m of item i of device d.
    IVrxMode* ModeAt(IVrxDevice* device, int item, int mode)
    {
        IVrxEnum* items = nullptr;
        if (FAILED(device->EnumItems(2, &items))) return nullptr;
        std::vector<IVrxChannel*> channels = WalkAll<IVrxChannel>(items);
        items->Release();
        IVrxMode* found = nullptr;
        IVrxEnum* modes = nullptr;
        if (item < static_cast<int>(channels.size()) && SUCCEEDED(channels[item]->EnumModes(&modes))) {
            std::vector<IVrxMode*> all = WalkAll<IVrxMode>(modes);
            modes->Release();
            if (mode < static_cast<int>(all.size())) {
                found = all[mode];
                found->AddRef();
            }
            ReleaseAll(all);
        }
        ReleaseAll(channels);
        return found;
    }

    std::string FirstUnused() const
    {
        for (const std::string& line : device_.CallLog())
            if (line.compare(0, 6, "Unused") == 0) return line;
        return "";
    }

    TestbedDevice device_;
};
