// Mirage's main window is destroyed while a render thread's frame is held
// inside the device: the teardown waits for the frame, then closes and
// deletes the HAL; nothing of the device or the core engine is left alive,
// and the plug-in's exports stay harmless afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include "frame_check.h"
#include "test_thread.h"

using namespace mirage_kit;

namespace {

class MirageTeardown : public MirageDeviceTest {};

TEST_F(MirageTeardown, WindowDestroyedDuringAHeldFrame)
{
    MirageHost& host = Host();
    ASSERT_EQ(host.OpenFromWindow(), 1);
    host.SetFrame(720, 486, kBgra.r, kBgra.g, kBgra.b, kBgra.a);
    FillHostFrame(host.pixels(), 720 * 486 * 4, 1);
    ASSERT_EQ(host.PlaySequence(1, nullptr), 1);  // the converter has its video processor

    ASSERT_EQ(host.SequenceStart(0), 1);
    FillHostFrame(host.pixels(), 720 * 486 * 4, 2);
    const int hold = HoldNextVideoBuffer();
    int workResult = -1;
    TestThread render([&] { workResult = host.Work(); });
    ASSERT_TRUE(device_.WaitHeld(hold, 5000));

    TestThread destroy([&] { host.DestroyMainWindow(); });
    Sleep(200);
    // The teardown has not reached the device while the frame is held.
    EXPECT_FALSE(DeviceLogged("SetHold "));
    EXPECT_GT(device_.LiveObjects(), 0);
    const int heldFrame = device_.SnapshotCount();  // the held submit's snapshot comes next
    device_.ReleaseHeld(hold);
    render.Join();
    destroy.Join();
    EXPECT_EQ(workResult, 1);
    TestbedDeviceSnapshot snapshot = {};
    ASSERT_EQ(device_.Snapshot(heldFrame, &snapshot), S_OK);
    EXPECT_EQ(snapshot.kind, TestbedDeviceSnapshotVideo);
    ExpectCommitted(kBgra, 720, 486, heldFrame);

    // Closed and deleted: the device and the core engine hold nothing, the
    // sequence's frame image included (only the HAL's deletion drops it).
    EXPECT_TRUE(DeviceLogged("SetHold "));
    ExpectNothingLive();

    // Without a HAL nothing reaches the device.
    device_.ClearCallLog();
    EXPECT_EQ(host.Work(), 0);
    host.SequenceFinish();
    EXPECT_EQ(host.Msg(201, 0, nullptr), 1);
    int output[8] = {12};
    EXPECT_EQ(host.Msg(201, 0, output), 1);  // off: no HAL to blank
    EXPECT_EQ(host.Msg(201, 0, output), 1);  // on: nothing to send
    EXPECT_EQ(host.SequenceStart(0), 0);
    EXPECT_TRUE(device_.CallLog().empty());

    // A later open makes a new HAL, which opens the device for a sequence.
    // The watch hooks only once per process: this HAL lives until the end.
    EXPECT_EQ(host.Open(), 1);
    EXPECT_EQ(host.PlaySequence(1, nullptr), 1);
    ExpectCommitted(kBgra, 720, 486);
}

}  // namespace
