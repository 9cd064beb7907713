// The device's 32 slots called by number as the host calls them, each with
// the stack pointer checked, and the answers that need no output device.
#include <string.h>

#include "max_test_host.h"

namespace {

class MaxDeviceSlots : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TheHost().plugin(), nullptr);
        TestbedMaxResetBmm();
        TestbedMaxSetIoErrorResult(0x0BAD);
    }
    void TearDown() override
    {
        TestbedMaxResetBmm();
        EXPECT_EQ(TestbedMaxLiveDevices(), 0);
    }
};

TEST_F(MaxDeviceSlots, EverySlot)
{
    BitmapInfo info = MakeInfo(64, 48);
    FloatBitmap map(64, 48);
    char text[MAX_PATH] = "x";
    HostDevice device(CreateDeviceObject(TheHost().Descriptor()));
    ASSERT_NE(device.object(), nullptr);
    for (int slot = 0; slot < 32; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        switch (slot) {
        case 0: EXPECT_EQ(device.Call(0, {1, 2}).eax, 0u); break;       // interface by identifier
        case 1: EXPECT_EQ(device.Call(1).eax, 0u); break;               // interface count
        case 2: EXPECT_EQ(device.Call(2, {0}).eax, 0u); break;          // interface by index
        case 3: break;                                                   // last: it deletes
        case 4: EXPECT_EQ(device.Call(4).eax, 0u); break;
        case 5: EXPECT_EQ(device.Call(5, {0}).eax, 0u); break;
        case 6: EXPECT_STREQ(device.Call(6).Pointer<const char>(), "Quorvex Video Out"); break;
        case 7: EXPECT_STREQ(device.Call(7).Pointer<const char>(), "Quorvex Video Out"); break;
        case 8: EXPECT_STREQ(device.Call(8).Pointer<const char>(), "Quorvex Co.,Ltd."); break;
        case 9: {
            const char* notice = device.Call(9).Pointer<const char>();
            ASSERT_NE(notice, nullptr);
            EXPECT_NE(strstr(notice, "Copyright"), nullptr);
            EXPECT_EQ(strchr(notice, '\n'), nullptr);
            break;
        }
        case 10: EXPECT_EQ(device.Call(10).eax, 100u); break;
        case 11: EXPECT_EQ(device.Call(11).eax, 0x102u); break;
        case 12:  // over a parent that is no window: DialogBoxParamA's 0, passed back as it is
            EXPECT_EQ(static_cast<INT_PTR>(device.Call(12, {0x0BADF00D}).eax), 0);
            break;
        case 13: EXPECT_EQ(device.Call(13, {0, Arg(&info)}).eax, 0u); break;
        case 14: EXPECT_EQ(device.Call(14, {7, 8}).eax, 1u); break;
        case 15: EXPECT_EQ(device.Call(15).eax, 0u); break;
        case 16: EXPECT_EQ(device.Call(16, {7}).eax, 1u); break;
        case 17: EXPECT_EQ(device.Call(17, {7}).eax, 1u); break;
        case 18: device.Call(18, {Arg(text)}); EXPECT_STREQ(text, ""); break;
        case 19: EXPECT_EQ(device.Call(19).eax, 0u); break;
        case 20: device.Call(20); break;
        case 21: EXPECT_EQ(device.Call(21, {Arg(&info)}).eax, 0u); break;
        case 22: EXPECT_EQ(device.Call(22).eax, 0u); break;
        case 23: EXPECT_EQ(device.Call(23, {0, Arg(&info), Arg("a")}).Word(), 0); break;
        case 24: EXPECT_EQ(device.Call(24, {Arg(&info)}).Word(), 0); break;
        case 25: EXPECT_EQ(device.Call(25, {Arg(&info), Arg(text)}).Word(), 0); break;
        case 26: {  // reading is refused: status 4 in 16 bits, no bitmap
            DWORD status = 0xFFFFFFFF;
            EXPECT_EQ(device.Call(26, {Arg(&info), Arg(map.bitmap()), Arg(&status)}).eax, 0u);
            EXPECT_EQ(status, 0xFFFF0004u);
            break;
        }
        case 27:  // no bitmap: refused with the caller's description, still closed
            EXPECT_EQ(device.Call(27, {Arg(&info), 0}).Word(), 0x0BAD);
            EXPECT_EQ(device.openMode(), 0);
            break;
        case 28: EXPECT_EQ(device.Call(28, {0}).Word(), 0x0BAD); break;  // not open
        case 29: EXPECT_EQ(device.Call(29, {0}).Word(), 1); break;
        case 30: EXPECT_EQ(device.Call(30, {Arg(&info)}).eax, 0u); break;
        case 31: EXPECT_EQ(device.Call(31, {Arg("a")}).eax, 0u); break;
        }
    }
    EXPECT_EQ(TestbedMaxLiveDevices(), 1);
    device.Delete();  // slot 3 with the free flag
    EXPECT_EQ(device.unbalancedCalls(), 0);
    EXPECT_EQ(TestbedMaxLiveDevices(), 0);

    const std::vector<TestbedMaxIoError> errors = IoErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].info, &info);
    EXPECT_EQ(errors[0].error, 12);
    EXPECT_EQ(errors[1].error, 12);
}

// Refusals before anything is opened, each with the description it must
// name: the caller's, or the device's own (still empty) one when the caller
// gave none, since the host's report reads what it is given.
TEST_F(MaxDeviceSlots, RefusedBeforeOpening)
{
    BitmapInfo info = MakeInfo(64, 48);
    FloatBitmap map(64, 48);
    DeviceHolder device;
    const void* own = device->info();

    EXPECT_EQ(device->OpenOutput(&info, nullptr), 0x0BAD);  // no bitmap
    EXPECT_EQ(device->OpenOutput(nullptr, map.bitmap()), 0x0BAD);  // no description: nothing copied
    EXPECT_EQ(device->Write(0), 0x0BAD);
    EXPECT_EQ(device->openMode(), 0);
    EXPECT_EQ(device->map(), nullptr);
    EXPECT_EQ(device->info()->Width(), 0);

    const std::vector<TestbedMaxIoError> errors = IoErrors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].info, &info);
    EXPECT_EQ(errors[1].info, own);
    EXPECT_EQ(errors[2].info, own);
    for (const TestbedMaxIoError& e : errors) {
        EXPECT_EQ(e.device, device->io());
        EXPECT_EQ(e.error, 12);
    }
}

}  // namespace
