// What the in-process tests of a Maya plug-in share. Their executables are
// named maya.exe and sit in a folder with one version's Maya libraries and
// the testbed core engine; the output device is the registered testbed one.
// Each executable runs one plug-in file (MAYA_PLUGIN_FILE) for the whole
// process: the file pins itself and its HAL lives until the host window goes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "maya_host.h"
#include "maya_plugin_calls.h"
#include "testbed_core_engine.h"
#include "testbed_device.h"
#include "test_image.h"
#include "test_thread.h"

#ifndef MAYA_PLUGIN_FILE
#error "MAYA_PLUGIN_FILE names the plug-in file under test"
#endif

inline std::wstring PluginPath()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L'\\')) + L"\\" + MAYA_PLUGIN_FILE;
}

// The render lock's byte, found through the loaded file's ".shared" section.
inline volatile char* RenderLockByte(HMODULE module)
{
    auto* base = reinterpret_cast<BYTE*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (int i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section)
        if (std::memcmp(section->Name, ".shared", 8) == 0)
            return reinterpret_cast<volatile char*>(base + section->VirtualAddress);
    return nullptr;
}

// Device calls logged since the log was last cleared.
inline bool Logged(const std::vector<std::string>& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

inline bool LoggedPrefix(const std::vector<std::string>& log, const std::string& prefix)
{
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
}

// A YUY2 mode of that size, square pixels, progressive, the whole picture active.
inline TestbedFormatDesc SquareMode(int width, int height)
{
    return TestbedDeviceMode(width, height, 1, 1, 30, 1, 2);
}

// One device with modes of exactly the sizes the tests render, so that the
// picture goes straight through the kernel.
inline void MakeTestWorld(const TestbedDevice& device)
{
    device.EmptyWorld();
    const int d = device.AddDevice(kTestbedDeviceDefaultId);
    const int item = device.AddItem(d, 2);
    device.AddMode(d, item, SquareMode(64, 48));
    device.AddMode(d, item, SquareMode(32, 24));
}

// The host's main window made and the plug-in file loaded, not yet initialised.
inline testing::AssertionResult OpenHostWithPlugin(MayaHost& host)
{
    if (!host.CreateMainWindow("Maya - testbed")) return testing::AssertionFailure() << "no main window";
    if (!host.Load(PluginPath().c_str())) return testing::AssertionFailure() << "plug-in not loaded";
    return testing::AssertionSuccess();
}

// Nothing of the device or the core engine alive.
inline void ExpectNothingLive(const TestbedDevice& device)
{
    EXPECT_EQ(device.LiveObjects(), 0) << "device objects left";
    EXPECT_EQ(TestbedLiveObjectsIfLoaded(L"VrxCore.DLL"), 0) << "core-engine objects left";
}

// A suite's device world and host with the plug-in loaded, made before its
// first test and gone after its last (the window's end deletes the HAL).
class PluginSuite : public testing::Test {
protected:
    static void OpenSuite()
    {
        device_ = new TestbedDevice;
        ASSERT_TRUE(device_->loaded());
        MakeTestWorld(*device_);
        host_ = new MayaHost;
        ASSERT_TRUE(OpenHostWithPlugin(*host_));
    }
    static void CloseSuite()
    {
        delete host_;  // destroys the window: the watch closes and deletes the HAL
        host_ = nullptr;
        ExpectNothingLive(*device_);
        delete device_;
        device_ = nullptr;
    }

    static inline TestbedDevice* device_ = nullptr;
    static inline MayaHost* host_ = nullptr;
};

// A rendered image and the record that describes it.
struct Rendered {
    Rendered(int width, int height, int kind = 1)
        : width(width), height(height), pixels(MakeTestImage(width, height)),
          data(MakeRenderData(kind, width, height, pixels.data()))
    {
    }
    int width;
    int height;
    std::vector<uint32_t> pixels;
    MayaRenderRecord data;
};

// A slot of a host interface object called by the host side built as the
// host is, with the stack checked.
inline TestbedMayaSlotCall CallSlot(void* object, int slot, std::vector<unsigned int> words = {})
{
    TestbedMayaSlotCall call = {};
    TestbedMayaCallSlot(object, slot, words.data(), static_cast<int>(words.size()), &call);
    return call;
}

inline unsigned int Word(const void* pointer)
{
    return static_cast<unsigned int>(reinterpret_cast<UINT_PTR>(pointer));
}

// The host's answer to an image: its one callback showed it, with the stack kept.
inline bool ShownByTheOneCallback(const std::vector<MayaHost::CallbackResult>& results)
{
    return results.size() == 1 && results[0].render && results[0].stackKept;
}
