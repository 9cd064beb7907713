// The plug-in as the host first meets it: its five exports, its class
// descriptor called slot by slot, and the one shared text buffer.
#include <string.h>

#include "max_test_host.h"

namespace {

using TextFn = const char* (*)();
using IntFn = int (*)();
using ULongFn = unsigned long (*)();

TEST(MaxExports, FindTheOneClass)
{
    MaxHost& host = TheHost();
    ASSERT_NE(host.plugin(), nullptr);
    EXPECT_EQ(host.Export<IntFn>("LibNumberClasses")(), 1);
    EXPECT_EQ(host.Export<ULongFn>("LibVersion")(), 0x1AF40D00u);
    EXPECT_EQ(host.Export<IntFn>("CanAutoDefer")(), 0);
    EXPECT_NE(host.Descriptor(0), nullptr);
    EXPECT_EQ(host.Descriptor(1), nullptr);
    EXPECT_EQ(host.Descriptor(-1), nullptr);
    EXPECT_STREQ(host.Export<TextFn>("LibDescription")(), "Quorvex Video Out");
}

// Every text comes through one buffer: an earlier answer changes under the host.
TEST(MaxExports, TextsShareOneBuffer)
{
    const char* description = TheHost().Export<TextFn>("LibDescription")();
    const char* category = CallMemberSlot(TheHost().Descriptor(), 8).Pointer<const char>();
    EXPECT_EQ(description, category);
    EXPECT_STREQ(description, "Bitmap I/O");
}

// Each of the 49 slots by number: its value, and the stack pointer where it was.
TEST(MaxExports, DescriptorSlots)
{
    ClassDesc* desc = TheHost().Descriptor();
    ASSERT_NE(desc, nullptr);
    for (int slot = 0; slot < 49; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        SlotCall call = {};
        switch (slot) {
        case 1:
            call = CallMemberSlot(desc, slot);
            EXPECT_EQ(call.eax, 1u);
            break;
        case 2: {
            call = CallMemberSlot(desc, slot, {0});
            HostDevice device(call.Pointer<void>());
            ASSERT_NE(device.object(), nullptr);
            EXPECT_EQ(device.openMode(), 0);
            device.Delete();
            EXPECT_EQ(device.unbalancedCalls(), 0);
            break;
        }
        case 5:
            call = CallMemberSlot(desc, slot);
            EXPECT_STREQ(call.Pointer<const char>(), "Quorvex Video Out");
            break;
        case 6:
            call = CallMemberSlot(desc, slot);
            EXPECT_EQ(call.eax, 0xB30u);
            break;
        case 7:
            call = CallMemberSlot(desc, slot);
            EXPECT_EQ(call.eax, 0x75D710F9u);
            EXPECT_EQ(call.edx, 0x6CD71AE2u);
            break;
        case 8:
            call = CallMemberSlot(desc, slot);
            EXPECT_STREQ(call.Pointer<const char>(), "Bitmap I/O");
            break;
        case 41:  // GetInterface by identifier (passed by value): none added
            call = CallMemberSlot(desc, slot, {0x1234, 0x5678});
            EXPECT_EQ(call.eax, 0u);
            break;
        case 42:  // GetInterface by name
            call = CallMemberSlot(desc, slot, {Arg("none")});
            EXPECT_EQ(call.eax, 0u);
            break;
        case 43:  // AddInterface of nothing adds nothing
            call = CallMemberSlot(desc, slot, {0});
            break;
        case 44:  // GetRsrcString: the host's default
            call = CallMemberSlot(desc, slot, {1});
            EXPECT_EQ(call.eax, 0u);
            break;
        default:  // the host's defaults
            call = CallMemberSlot(desc, slot);
            EXPECT_EQ(call.eax, 0u);
            break;
        }
        EXPECT_EQ(call.stackMoved, 0);
    }
    EXPECT_EQ(TestbedMaxLiveDevices(), 0);
    EXPECT_EQ(TestbedMaxLiveBlocks(), 0);
}

}  // namespace
