// The host window destroyed while a frame is inside the device: the watch's
// teardown waits for the frame, then closes and deletes the HAL; later images
// are refused without a device call.
#include "plugin_fixture.h"

namespace {

TEST(Teardown, WindowDestroyedWhileAFrameIsInsideTheDevice)
{
    TestbedDevice device;
    ASSERT_TRUE(device.loaded());
    MakeTestWorld(device);
    Rendered image(64, 48);
    MayaHost host;
    ASSERT_TRUE(OpenHostWithPlugin(host));
    ASSERT_EQ(host.Initialize(1), 0);
    ASSERT_EQ(host.Render(image.data).at(0).render, true);

    device.ClearCallLog();
    const int hold = device.AddKnob(
        TestbedDeviceKnobFor(TestbedDeviceCallGetVideoBuffer, TestbedDeviceActionHold));
    bool shown = false;
    TestThread frame([&] { shown = ShownByTheOneCallback(host.Render(image.data)); });
    ASSERT_TRUE(device.WaitHeld(hold, 5000));
    host.BeginDestroyMainWindow();
    EXPECT_FALSE(host.WaitMainWindowGone(300)) << "teardown did not wait for the frame";
    device.ReleaseHeld(hold);
    ASSERT_TRUE(frame.Wait(10000));
    EXPECT_TRUE(shown);
    ASSERT_TRUE(host.WaitMainWindowGone(10000));
    device.ClearKnobs();

    // The frame went out whole before the teardown's black frame: its commit
    // comes before the second GetVideoBuffer.
    const auto log = device.CallLog();
    std::vector<std::string> frameCalls;
    for (const auto& line : log)
        if (line.compare(0, 14, "GetVideoBuffer") == 0 || line.compare(0, 17, "SubmitVideoBuffer") == 0)
            frameCalls.push_back(line.substr(0, line.find(' ')));
    ASSERT_GE(frameCalls.size(), 3u);
    EXPECT_EQ(frameCalls[0], "GetVideoBuffer");
    EXPECT_EQ(frameCalls[1], "SubmitVideoBuffer");

    // Every device object was released; the HAL is gone for good.
    ExpectNothingLive(device);
    device.ClearCallLog();
    EXPECT_FALSE(host.Render(image.data).at(0).render);
    EXPECT_TRUE(device.CallLog().empty());
    EXPECT_EQ(*RenderLockByte(host.plugin()), 0);
}

}  // namespace
