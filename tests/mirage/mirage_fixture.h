// The tests are the testbed's Mirage: one host per process, its main window
// made before the plug-in ("Quorvex Video Out.dll", copied beside the test)
// is loaded. The plug-in pins itself and keeps its state for the process, so
// each test executable (or filtered run) is one scenario of its own. When a
// process's tests are done, the main window is destroyed as Mirage's would
// be, and nothing of the core engine or the device may be left alive.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "mirage_host.h"
#include "plugin_context.h"
#include "testbed_core_engine.h"
#include "testbed_device.h"

inline std::wstring TestDir()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L"\\/"));
}

inline MirageHost*& HostSlot()
{
    static MirageHost* host = nullptr;
    return host;
}

inline MirageHost& Host()
{
    MirageHost*& host = HostSlot();
    if (!host) host = new MirageHost(TestDir() + L"\\Quorvex Video Out.dll");
    return *host;
}

inline PluginContext* ContextOf(MirageHost& host) { return static_cast<PluginContext*>(host.context()); }

// Nothing of the device or the core engine alive.
inline void ExpectNothingLive()
{
    EXPECT_EQ(TestbedLiveObjectsIfLoaded(L"VrxCore.DLL"), 0) << "core-engine objects left";
    TestbedDevice device;
    if (device.loaded()) {
        EXPECT_EQ(device.LiveObjects(), 0) << "device objects left";
    }
}

// A test that destroys the window itself checks what is left at that point.
class MirageHostTeardown : public testing::Environment {
public:
    void TearDown() override
    {
        if (!HostSlot() || !HostSlot()->mainWindow()) return;
        HostSlot()->DestroyMainWindow();
        ExpectNothingLive();
    }
};

inline testing::Environment* const kMirageHostTeardown =
    testing::AddGlobalTestEnvironment(new MirageHostTeardown);
