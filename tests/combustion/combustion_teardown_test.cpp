// The host window is destroyed while a frame is inside the device on another
// host thread: the teardown waits for the frame, nothing crashes, and nothing
// of the device is left alive.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combustion_session.h"
#include "test_thread.h"

namespace {

TEST(CombustionTeardown, WindowDestroyedWhileAFrameIsHeldInTheDevice)
{
    CombustionSession& s = CombustionSession::Get();
    ASSERT_TRUE(s.device.loaded()) << "the testbed device is not registered";
    FrameBufferInterface* object = s.plugin.NewObject();
    ASSERT_NE(object, nullptr);
    SlotCaller slots(object);
    ASSERT_TRUE(slots.Initialize());

    HostFrame frame(720, 486);
    frame.FillTestCard(0);
    slots.ShowFrame(frame.record());  // the device open at this size before the hold
    const int hold = s.device.AddKnob(
        TestbedDeviceKnobFor(TestbedDeviceCallSubmitVideoBuffer, TestbedDeviceActionHold));
    const int before = s.device.SnapshotCount();
    TestThread host([&] { SlotCaller(object).ShowFrame(frame.record()); });
    ASSERT_TRUE(s.device.WaitHeld(hold, 10000));

    s.window.CloseAsync();
    EXPECT_FALSE(s.window.WaitClosed(300)) << "the teardown did not wait for the frame";
    s.device.ReleaseHeld(hold);
    host.Join();
    ASSERT_TRUE(s.window.WaitClosed(10000));
    s.device.ClearKnobs();

    // The held frame went through whole, then the teardown's black frame.
    const std::vector<int> shown = s.VideoSnapshotsSince(before);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(s.device.SnapshotBytes(shown[0]) == ExpectedYuy2(frame, 1));
    const std::vector<BYTE> black = s.device.SnapshotBytes(shown[1]);
    EXPECT_TRUE(black.size() >= 4 && black[0] == 0x10 && black[1] == 0x80);
    EXPECT_EQ(s.device.LiveObjects(), 0);
    EXPECT_EQ(s.core.LiveObjects(), 0);

    // Afterwards the plug-in drives nothing.
    s.device.ClearCallLog();
    slots.ShowFrame(frame.record());
    EXPECT_EQ(slots.Clear(), 0);
    EXPECT_TRUE(s.device.CallLog().empty());
    slots.Destroy();
    EXPECT_EQ(s.device.LiveObjects(), 0);
}

}  // namespace
