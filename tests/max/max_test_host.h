// The one testbed 3ds max of a test process: its main window is made before
// the plug-in is loaded, so the plug-in's watch finds it, and it lives until
// the process ends (or a teardown test closes it).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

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
inline MaxImageInfo MakeInfo(int width, int height, unsigned char tag = 0x3C)
{
    MaxImageInfo info;
    memset(&info, tag, sizeof info);
    info.width = static_cast<uint16_t>(width);
    info.height = static_cast<uint16_t>(height);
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
    std::vector<TestbedMaxIoError> errors(TestbedMaxIoErrorCount());
    for (size_t i = 0; i < errors.size(); ++i) TestbedMaxIoErrorAt(static_cast<int>(i), &errors[i]);
    return errors;
}

// One row of a table of slot calls: the arguments (32-bit words, the first
// at the lowest address) and what the slot gives back.
enum class Gives { Nothing, Word, Result16, Bool, Text };
struct SlotCase {
    int slot;
    std::vector<uint32_t> args;
    Gives gives;
    uint32_t value;    // Word, Result16 (the low 16 bits), Bool (the low 8 bits)
    const char* text;  // Text
};

// Checks one call's result against its row, the stack included.
inline void ExpectGives(const SlotCase& c, const MaxSlotResult& result)
{
    EXPECT_EQ(result.stackError, 0);
    switch (c.gives) {
    case Gives::Nothing: break;
    case Gives::Word: EXPECT_EQ(result.eax, c.value); break;
    case Gives::Result16: EXPECT_EQ(result.eax & 0xFFFF, c.value); break;
    case Gives::Bool: EXPECT_EQ(result.eax & 0xFF, c.value); break;
    case Gives::Text: EXPECT_STREQ(ResultText(result), c.text); break;
    }
}

