// What the monitor must show for a host frame: the host bytes converted by
// the kernels themselves (BT.601 for frames up to 720 wide, studio levels,
// the key plane from alpha), compared with the device's committed frames.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "config_key_sandbox.h"
#include "mirage_fixture.h"
#include "pixel_kernels.h"
#include "testbed_core_engine.h"
#include "testbed_device.h"

// The host's channel layouts: byte offsets of R, G, B and A in a pixel.
struct HostLayout {
    const char* name;
    int r, g, b, a;
    PixelKernelKeyFn kernel;  // reads the host bytes as they are
    const char* imageFourcc;  // the frame image made at sequence start
};

inline const HostLayout kArgb = {"argb", 1, 2, 3, 0, bt601::RgbToYuy2Key_Argb8_Studio_Sse2, "ARGB"};
inline const HostLayout kBgra = {"bgra", 2, 1, 0, 3, bt601::RgbToYuy2Key_Bgra8_Studio_Sse2, "BGRA"};
inline const HostLayout kRgba = {"rgba", 0, 1, 2, 3, bt601::RgbToYuy2Key_Rgba8_Studio_Sse2, "ABGR"};
inline const HostLayout kAbgr = {"abgr", 3, 2, 1, 0, bt601::RgbToYuy2Key_Abgr8_Studio_Sse2, "ABGR"};

// Host bytes that differ per pixel, channel and frame.
inline void FillHostFrame(uint8_t* pixels, size_t bytes, int frame)
{
    uint32_t state = 0x9E3779B9u * static_cast<uint32_t>(frame + 1);
    for (size_t i = 0; i < bytes; ++i) {
        state = state * 1664525u + 1013904223u;
        pixels[i] = static_cast<uint8_t>(state >> 24);
    }
}

inline bool HasLine(const std::vector<std::string>& log, const std::string& line)
{
    for (const std::string& entry : log)
        if (entry == line) return true;
    return false;
}

struct Yuy2Frame {
    std::vector<BYTE> picture;
    std::vector<BYTE> key;
};

inline Yuy2Frame ExpectedFrame(const HostLayout& layout, const uint8_t* pixels, int width, int height)
{
    Yuy2Frame f;
    f.picture.resize(static_cast<size_t>(width) * height * 2);
    f.key.resize(static_cast<size_t>(width) * height * 2);
    EXPECT_EQ(layout.kernel(pixels, f.picture.data(), f.key.data(), width, height, 0, 0, 0), 0);
    return f;
}

// Every test process: the plug-in's settings in a key of its own, the
// device's default world (720x486 NTSC first), a clean log. The test's own
// thread is one of Mirage's render threads, which live in the process's
// multithreaded COM apartment (the window thread, where the plug-in opens,
// is a single-threaded one).
class MirageDeviceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        sandbox_ = new ConfigKeySandbox;
    }
    void SetUp() override
    {
        ASSERT_TRUE(Host().loaded());
        ASSERT_TRUE(device_.loaded());
        device_.ClearKnobs();
        device_.ClearCallLog();
        Host().ClearCalls();
    }

    // The last committed video frame's picture and key bytes.
    Yuy2Frame LastCommitted() const
    {
        const int index = device_.LastSnapshot(TestbedDeviceSnapshotVideo);
        EXPECT_GE(index, 0);
        return {device_.SnapshotBytes(index, 0), device_.SnapshotBytes(index, 1)};
    }
    TestbedDeviceSnapshot LastSnapshot() const
    {
        TestbedDeviceSnapshot s = {};
        EXPECT_EQ(device_.Snapshot(device_.LastSnapshot(TestbedDeviceSnapshotVideo), &s), S_OK);
        return s;
    }
    // The last committed frame, or the one of that snapshot, is the host's
    // frame as the kernels convert it.
    void ExpectCommitted(const HostLayout& layout, int width, int height, int snapshot = -1) const
    {
        const Yuy2Frame expected = ExpectedFrame(layout, Host().pixels(), width, height);
        const Yuy2Frame got = snapshot < 0 ? LastCommitted()
                                           : Yuy2Frame{device_.SnapshotBytes(snapshot, 0),
                                                       device_.SnapshotBytes(snapshot, 1)};
        EXPECT_TRUE(got.picture == expected.picture) << layout.name << ": picture differs";
        EXPECT_TRUE(got.key == expected.key) << layout.name << ": key differs";
        if (snapshot < 0) {
            // The device hands out its auxiliary buffers pre-filled: the
            // plug-in zeroes every byte before the commit.
            const std::vector<BYTE> aux = device_.SnapshotBytes(device_.LastSnapshot(TestbedDeviceSnapshotAux));
            EXPECT_FALSE(aux.empty());
            EXPECT_EQ(std::count(aux.begin(), aux.end(), 0), static_cast<long>(aux.size())) << "aux not zeroed";
        }
    }
    // Holds the next GetVideoBuffer inside the device until ReleaseHeld; the knob.
    int HoldNextVideoBuffer() const
    {
        TestbedDeviceKnob knob = TestbedDeviceKnobFor(TestbedDeviceCallGetVideoBuffer, TestbedDeviceActionHold);
        knob.count = 1;
        return device_.AddKnob(knob);
    }
    bool DeviceLogged(const std::string& prefix) const
    {
        for (const std::string& line : device_.CallLog())
            if (line.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }

    static ConfigKeySandbox* sandbox_;
    TestbedDevice device_;
    TestbedCoreEngine core_{L"VrxCore.DLL"};
};

inline ConfigKeySandbox* MirageDeviceTest::sandbox_ = nullptr;
