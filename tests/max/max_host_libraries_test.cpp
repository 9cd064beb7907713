// The testbed's host libraries and slot caller, before any plug-in: a
// descriptor's library operations and destructor, the image description's
// copy, the error and centring records, the host bitmap's faults, and a
// slot call that catches a wrong argument list.
#include <string.h>

#include <gtest/gtest.h>

#include "class_desc.h"
#include "core_api.h"
#include "float_bitmap.h"
#include "slot_call.h"
#include "testbed_max.h"

namespace {

class LocalDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(int) override { return nullptr; }
    const char* ClassName() override { return "local"; }
    unsigned long SuperClassID() override { return 1; }
    ClassId ClassID() override { return {3, 4}; }
    const char* Category() override { return "c"; }
};

TEST(MaxHostLibraries, DescriptorInterfaceTableFreedByDestructor)
{
    const HostInterface first = {{1, 2}, "first"};
    const HostInterface second = {{3, 4}, "second"};
    {
        LocalDesc desc;
        EXPECT_EQ(desc.GetInterface(InterfaceId{1, 2}), nullptr);
        desc.AddInterface(&first);
        desc.AddInterface(&second);
        EXPECT_EQ(TestbedMaxLiveBlocks(), 1);
        EXPECT_EQ(desc.GetInterface(InterfaceId{3, 4}), &second);
        EXPECT_EQ(desc.GetInterface("first"), &first);
        EXPECT_EQ(desc.GetInterface("third"), nullptr);
        EXPECT_EQ(desc.GetRsrcString(1), nullptr);
    }
    EXPECT_EQ(TestbedMaxLiveBlocks(), 0);
}

TEST(MaxHostLibraries, ImageInfoCopyAndErrorRecord)
{
    BitmapInfo from, to;
    memset(from.hostData, 0x77, sizeof from.hostData);
    from.SetWidth(720);
    from.SetHeight(486);
    to.CopyImageInfo(&from);
    EXPECT_EQ(memcmp(&to, &from, sizeof to), 0);
    EXPECT_EQ(reinterpret_cast<BYTE*>(&to)[528] | reinterpret_cast<BYTE*>(&to)[529] << 8, 720);
    EXPECT_EQ(reinterpret_cast<BYTE*>(&to)[530] | reinterpret_cast<BYTE*>(&to)[531] << 8, 486);

    TestbedMaxResetBmm();
    TestbedMaxSetIoErrorResult(0x1234);
    TestbedMaxResetBmm();
    EXPECT_EQ(TestbedMaxIoErrorCount(), 0);

    HWND child = reinterpret_cast<HWND>(1), parent = reinterpret_cast<HWND>(2);
    TestbedMaxResetCore();
    CenterWindow(child, parent);
    HWND gotChild = nullptr, gotParent = nullptr;
    TestbedMaxLastCenterWindow(&gotChild, &gotParent);
    EXPECT_EQ(TestbedMaxCenterWindowCount(), 1);
    EXPECT_EQ(gotChild, child);
    EXPECT_EQ(gotParent, parent);
    TestbedMaxResetCore();
}

TEST(MaxHostLibraries, FloatBitmapFaults)
{
    FloatBitmap map(3, 2);
    map.Set(2, 1, 0.25f, 0.5f, 0.75f, 1.0f);
    BitmapStorage* storage = map.bitmap()->storage;
    ASSERT_NE(storage, nullptr);
    float line[12] = {};
    // Through slot 30, as a device reads.
    SlotCall call = CallMemberSlot(storage, 30, {0, 1, 3, Arg(line)});
    EXPECT_EQ(call.eax, 1u);
    EXPECT_EQ(call.stackMoved, 0);
    EXPECT_EQ(line[8], 0.25f);
    EXPECT_EQ(line[10], 0.75f);
    map.FailLine(1);
    EXPECT_EQ(CallMemberSlot(storage, 30, {0, 1, 3, Arg(line)}).eax, 0u);
    EXPECT_EQ(CallMemberSlot(storage, 30, {0, 0, 3, Arg(line)}).eax, 1u);
    EXPECT_EQ(map.Reads(), 3);
    map.DropStorage(true);
    EXPECT_EQ(map.bitmap()->storage, nullptr);
}

// The checker itself: a call with one argument too many or too few shows.
TEST(MaxHostLibraries, SlotCallSeesAWrongArgumentList)
{
    LocalDesc desc;
    EXPECT_EQ(CallMemberSlot(&desc, 2, {0}).stackMoved, 0);
    EXPECT_EQ(CallMemberSlot(&desc, 2, {0, 0}).stackMoved, -4);  // one left on the stack
    EXPECT_EQ(CallMemberSlot(&desc, 2).stackMoved, 4);  // one popped too many
    const SlotCall id = CallMemberSlot(&desc, 7);
    EXPECT_EQ(id.eax, 3u);
    EXPECT_EQ(id.edx, 4u);
}

}  // namespace
