// The one testbed 3ds max of a test process: its main window is made before
// the plug-in is loaded, so the plug-in's watch finds it, and it lives until
// the process ends (or a teardown test closes it).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "float_bitmap.h"
#include "max_host.h"
#include "testbed_max.h"

inline MaxHost& TheHost()
{
    static MaxHost* host = [] {
        auto* h = new MaxHost;
        const bool started = h->Start();
        EXPECT_TRUE(started) << "main window or plug-in missing";
        return h;
    }();
    return *host;
}

// The path of the plug-in file the host loaded.
inline std::string PluginPath()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(TheHost().plugin(), path, MAX_PATH);
    return std::string(path, n);
}

// The image description a host hands to OpenOutput, its host fields tagged.
inline BitmapInfo MakeInfo(int width, int height, unsigned char tag = 0x3C)
{
    BitmapInfo info;
    memset(info.hostData, tag, sizeof info.hostData);
    info.SetWidth(static_cast<unsigned short>(width));
    info.SetHeight(static_cast<unsigned short>(height));
    return info;
}

// A device of the plug-in made through the descriptor, deleted by the host's slot 3.
class DeviceHolder {
public:
    DeviceHolder() : device_(CreateDeviceObject(TheHost().Descriptor())) {}
    ~DeviceHolder()
    {
        if (device_.object()) device_.Delete();
        EXPECT_EQ(device_.unbalancedCalls(), 0) << "a slot call moved the stack pointer";
    }
    DeviceHolder(const DeviceHolder&) = delete;
    DeviceHolder& operator=(const DeviceHolder&) = delete;

    HostDevice* operator->() { return &device_; }
    HostDevice& get() { return device_; }

private:
    HostDevice device_;
};

// The error reports of BitmapIO::ProcessImageIOError since the last reset.
inline std::vector<TestbedMaxIoError> IoErrors()
{
    std::vector<TestbedMaxIoError> errors;
    for (int i = 0; i < TestbedMaxIoErrorCount(); ++i) errors.push_back(TestbedMaxIoErrorAt(i));
    return errors;
}
