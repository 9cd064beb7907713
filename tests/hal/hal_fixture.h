// The fixture of the HAL's device tests: a sandboxed settings key, the
// testbed device with an empty world, and a CHalConvert made on demand. Every
// test ends with the HAL deleted and no device or core-engine object alive.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config_key_sandbox.h"
#include "core_engine_test_support.h"
#include "convert/output_flags.h"
#include "device_world.h"
#include "hal/hal_convert.h"
#include "hal/hal_frame.h"

// {5F7E2A10-...} style ids that differ in their first word.
inline GUID DeviceId(int n)
{
    GUID id = {0x0B0A0D00u + static_cast<unsigned>(n), 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    return id;
}

class HalDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world_.loaded()) << "the testbed device is not registered";
        world_.EmptyWorld();
    }
    void TearDown() override
    {
        hal_.reset();
        world_.ClearKnobs();
        EXPECT_EQ(world_.LiveObjects(), 0) << "device objects left";
        ExpectNoLiveTestbedObjects();
        world_.DefaultWorld();
    }

    CHalConvert* Hal()
    {
        if (!hal_) {
            hal_.reset(new CHalConvert);
            hal_->SetConvert(hal_.get());
        }
        return hal_.get();
    }
    int Configure(int width, int height, int* reopened = nullptr)
    {
        return Hal()->Configure(0, width, height, nullptr, nullptr, 1, reopened);
    }

    // One frame of 32-bit pixels with alpha (BGRA) through the HAL: the
    // buffers, the conversion, the aux buffer zeroed, the commit.
    void OutputFrame(const void* pixels, int width, int height, int aspectX, int aspectY)
    {
        CHalFrame frame;
        ASSERT_EQ(frame.Get(Hal()), S_OK);
        EXPECT_EQ(Hal()->OutputPixels(frame.video, pixels, width, height, aspectX, aspectY,
                                      PixelOrderBgra | OutputHasAlpha, 32),
                  S_OK);
        frame.ZeroAux();
        EXPECT_EQ(Hal()->Commit(), S_OK);
    }

    // One device (id n) with one output channel holding these modes.
    int OneChannelDevice(int n, const std::vector<TestbedFormatDesc>& modes)
    {
        const int device = world_.AddDevice(DeviceId(n));
        const int item = world_.AddItem(device, 2);
        for (const TestbedFormatDesc& mode : modes) world_.AddMode(device, item, mode);
        return device;
    }

    // The mode of the latest Attach, e.g. "d0.i0.m1"; "" when none.
    std::string Attached()
    {
        const std::vector<std::string> lines = world_.Logged("Attach ");
        if (lines.empty()) return "";
        char device[32], mode[32];
        unsigned flags, reserved;
        if (sscanf(lines.back().c_str(), "Attach %31s %u %31s %u", device, &flags, mode, &reserved) != 4)
            return "?";
        return mode;
    }

    ConfigKeySandbox key_;
    DeviceWorld world_;
    std::unique_ptr<CHalConvert> hal_;
};
