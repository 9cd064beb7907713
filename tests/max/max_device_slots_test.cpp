// The device's 32 slots called by number from the MSVC-built host side, each
// with the stack checked: what each gives, whose body answers (the device's
// own, the headers' inline one, or bmm.dll's), and the refusals that need no
// output device, each naming a description the host's report can read.
#include <string.h>

#include <iterator>

#include "max_test_host.h"

namespace {

constexpr BMMRES kReported = 0x0BAD;

class MaxDeviceSlots : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TheHost().plugin(), nullptr);
        TestbedMaxResetBmm();
        TestbedMaxSetIoErrorResult(kReported);
    }
    void TearDown() override
    {
        TestbedMaxResetBmm();
        EXPECT_EQ(TestbedMaxLiveDevices(), 0);
    }
};

// A row, and bmm.dll's own operation that answers it (NULL: none does).
struct DeviceSlotCase {
    SlotCase call;
    const char* bmmBody;
};

TEST_F(MaxDeviceSlots, EverySlot)
{
    MaxImageInfo info = MakeInfo(64, 48);
    FloatBitmap map(64, 48);
    char text[MAX_PATH] = "x";
    char name[MAX_PATH] = "y";
    DWORD status = 0xFFFFFFFF;
    HostDevice device(CreateDeviceObject(TheHost().Descriptor()));
    ASSERT_NE(device.object(), nullptr);
    // One interface in the device's own table (BitmapIO's, at +4).
    MaxInterface* extra = MaxHostNewInterface(0x1234, 0x5678, "extra");
    MaxHostAppendInterface(device.object(), extra);

    const DeviceSlotCase cases[] = {
        {{0, {0x1234, 0x5678}, Gives::Word, Arg(extra), nullptr}, nullptr},  // identifier by value
        {{0, {0x1234, 0x9999}, Gives::Word, 0, nullptr}, nullptr},
        {{1, {}, Gives::Word, 1, nullptr}, nullptr},
        {{2, {0}, Gives::Word, Arg(extra), nullptr}, nullptr},
        {{4, {}, Gives::Word, 0, nullptr}, nullptr},
        {{5, {0}, Gives::Word, 0, nullptr}, nullptr},
        {{6, {}, Gives::Text, 0, "Quorvex Video Out"}, nullptr},
        {{7, {}, Gives::Text, 0, "Quorvex Video Out"}, nullptr},
        {{8, {}, Gives::Text, 0, "Quorvex Co.,Ltd."}, nullptr},
        {{10, {}, Gives::Word, 100, nullptr}, nullptr},
        {{11, {}, Gives::Word, 0x102, nullptr}, nullptr},
        // Over a parent that is no window: DialogBoxParamA's 0, passed back as it is.
        {{12, {0x0BADF00D}, Gives::Word, 0, nullptr}, nullptr},
        {{13, {0, Arg(&info)}, Gives::Word, 0, nullptr}, "ShowImage"},
        {{14, {7, 8}, Gives::Word, 1, nullptr}, nullptr},
        {{15, {}, Gives::Word, 0, nullptr}, nullptr},
        {{16, {7}, Gives::Word, 1, nullptr}, nullptr},
        {{17, {7}, Gives::Word, 1, nullptr}, nullptr},
        {{18, {Arg(text)}, Gives::Nothing, 0, nullptr}, "GetCfgFilename"},
        {{19, {}, Gives::Word, 0, nullptr}, "ReadCfg"},
        {{20, {}, Gives::Nothing, 0, nullptr}, "WriteCfg"},
        {{21, {Arg(&info)}, Gives::Word, 0, nullptr}, "ValidatePiData"},
        {{22, {}, Gives::Word, 0, nullptr}, "ChannelsRequired"},
        {{23, {0, Arg(&info), Arg("a")}, Gives::Result16, 4, nullptr}, "GetImageInfoDlg"},
        {{24, {Arg(&info)}, Gives::Result16, 0, nullptr}, nullptr},
        {{25, {Arg(&info), Arg(name)}, Gives::Result16, 0, nullptr}, "GetImageName"},
        // Reading is refused: status 4 in 16 bits, no bitmap.
        {{26, {Arg(&info), Arg(map.bitmap()), Arg(&status)}, Gives::Word, 0, nullptr}, nullptr},
        // No bitmap: refused, still closed.
        {{27, {Arg(&info), 0}, Gives::Result16, kReported, nullptr}, nullptr},
        {{28, {0}, Gives::Result16, kReported, nullptr}, nullptr},  // not open
        {{29, {0}, Gives::Word, 1, nullptr}, nullptr},
        {{30, {}, Gives::Word, 0, nullptr}, "GetPaviFile"},
        {{31, {Arg("a")}, Gives::Nothing, 0, nullptr}, "EvalMatch"},
    };
    for (const DeviceSlotCase& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.call.slot));
        TestbedMaxResetBmm();
        TestbedMaxSetIoErrorResult(kReported);
        ExpectGives(c.call, device.Call(c.call.slot, c.call.args));
        EXPECT_STREQ(TestbedMaxLastBitmapIOCall(), c.bmmBody ? c.bmmBody : "");
    }
    EXPECT_EQ(device.unbalancedCalls(), 0);
    EXPECT_STREQ(text, "");
    EXPECT_STREQ(name, "");
    EXPECT_EQ(status, 0xFFFF0004u);
    EXPECT_EQ(device.openMode(), 0);

    // 9: a one-line notice.
    const char* copyright = ResultText(device.Call(9));
    ASSERT_NE(copyright, nullptr);
    EXPECT_NE(strstr(copyright, "Copyright"), nullptr);
    EXPECT_EQ(strchr(copyright, '\n'), nullptr);

    // 3 with the free flag, as the host deletes a device: bmm.dll's BitmapIO
    // destructor runs (it lets the table's interfaces go and frees the table).
    const long blocks = TestbedMaxLiveBlocks();
    EXPECT_EQ(TestbedMaxLiveDevices(), 1);
    const MaxSlotResult destroyed = device.Call(3, {1});
    EXPECT_EQ(destroyed.eax, Arg(device.object()));
    EXPECT_EQ(device.unbalancedCalls(), 0);
    EXPECT_EQ(TestbedMaxLiveDevices(), 0);
    EXPECT_EQ(MaxHostInterfaceDeletes(extra), 1);
    EXPECT_EQ(TestbedMaxLiveBlocks(), blocks - 1);
}

// Refusals before anything is opened, each with the description it must
// name: the caller's, or the device's own (still empty) one when the caller
// gave none. The host's report reads whichever it is given.
TEST_F(MaxDeviceSlots, RefusedBeforeOpening)
{
    MaxImageInfo info = MakeInfo(64, 48);
    FloatBitmap map(64, 48);
    DeviceHolder device;
    const MaxImageInfo* own = device->info();

    EXPECT_EQ(device->OpenOutput(&info, nullptr), kReported);        // no bitmap
    EXPECT_EQ(device->OpenOutput(nullptr, map.bitmap()), kReported);  // no description: nothing copied
    EXPECT_EQ(device->OpenOutput(nullptr, nullptr), kReported);
    EXPECT_EQ(device->Write(0), kReported);
    EXPECT_EQ(device->openMode(), 0);
    EXPECT_EQ(device->map(), nullptr);
    EXPECT_EQ(device->info()->width, 0);

    struct Report {
        const void* info;
        uint16_t width, height;
        uint8_t nameByte;
    } const expected[] = {
        {&info, 64, 48, 0x3C},
        {own, 0, 0, 0},
        {own, 0, 0, 0},
        {own, 0, 0, 0},
    };
    const std::vector<TestbedMaxIoError> errors = IoErrors();
    ASSERT_EQ(errors.size(), std::size(expected));
    for (size_t i = 0; i < errors.size(); ++i) {
        SCOPED_TRACE("report " + std::to_string(i));
        EXPECT_EQ(errors[i].device, device->object());
        EXPECT_EQ(errors[i].error, 12);
        EXPECT_EQ(errors[i].info, expected[i].info);
        EXPECT_EQ(errors[i].width, expected[i].width);
        EXPECT_EQ(errors[i].height, expected[i].height);
        EXPECT_EQ(errors[i].nameByte, expected[i].nameByte);
    }
}

}  // namespace
