// A frame waiting for the render lock that another process holds (here: the
// shared byte set from outside, as a holder in another process leaves it)
// must not keep the host window waiting: activation is answered and the
// window's teardown completes meanwhile; the frame then finds the HAL gone,
// gives the lock back and refuses the image.
#include "plugin_fixture.h"

namespace {

TEST(WaitingFrame, HostWindowNeverWaitsForAnotherProcess)
{
    TestbedDevice device;
    ASSERT_TRUE(device.loaded());
    MakeTestWorld(device);
    Rendered first(64, 48), image(32, 24);
    MayaHost host;
    ASSERT_TRUE(OpenHostWithPlugin(host));
    ASSERT_EQ(host.Initialize(1), 0);
    ASSERT_EQ(host.Render(first.data).at(0).render, true);
    volatile char* lock = RenderLockByte(host.plugin());
    ASSERT_NE(lock, nullptr);

    // The frame reconfigures the device for its size (held there until we
    // know it got so far), then waits for the byte.
    *lock = 1;
    const int hold =
        device.AddKnob(TestbedDeviceKnobFor(TestbedDeviceCallAttach, TestbedDeviceActionHold));
    bool shown = true;
    TestThread frame([&] { shown = ShownByTheOneCallback(host.Render(image.data)); });
    ASSERT_TRUE(device.WaitHeld(hold, 10000));
    device.ReleaseHeld(hold);

    EXPECT_TRUE(host.ActivateApp(true, 5000)) << "activation waited for the frame";
    host.BeginDestroyMainWindow();
    EXPECT_TRUE(host.WaitMainWindowGone(5000)) << "teardown waited for the frame";
    EXPECT_FALSE(frame.Wait(0));
    device.ClearKnobs();
    device.ClearCallLog();

    *lock = 0;  // the other process is done
    ASSERT_TRUE(frame.Wait(10000));
    ASSERT_TRUE(host.WaitMainWindowGone(10000));
    EXPECT_FALSE(shown);
    EXPECT_EQ(*lock, 0);
    EXPECT_TRUE(device.CallLog().empty()) << "the refused frame touched the device";
    ExpectNothingLive(device);
}

}  // namespace
