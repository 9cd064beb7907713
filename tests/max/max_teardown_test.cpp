// The host window destroyed while a frame is inside the output device on
// another thread: teardown waits for the frame, the frame completes, later
// writes are refused, and nothing of the testbed is left alive; a later open
// starts anew. The About box comes first, before any text of the plug-in was
// loaded.
#include "about_box_driver.h"
#include "testbed_core_engine.h"
#include "testbed_device.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 486;

struct WriteJob {
    HostDevice* device;
    BMMRES result;
};

DWORD WINAPI WriteOnAnotherThread(void* argument)
{
    auto* job = static_cast<WriteJob*>(argument);
    job->result = job->device->Write(7);
    return 0;
}

TEST(MaxTeardown, WindowDestroyedDuringAFrame)
{
    TestbedDevice device;
    ASSERT_TRUE(device.loaded());
    ASSERT_NE(TheHost().plugin(), nullptr);
    TestbedMaxResetBmm();
    TestbedMaxSetIoErrorResult(0x0BAD);

    FloatBitmap map(kWidth, kHeight);
    MaxImageInfo info = MakeInfo(kWidth, kHeight);
    HostDevice out(CreateDeviceObject(TheHost().Descriptor()));
    ASSERT_NE(out.object(), nullptr);

    {  // The About box before any text was loaded.
        AboutBoxDriver about(out);
        HWND dialog = about.Open();
        ASSERT_NE(dialog, nullptr);
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_EQ(about.Result(), 1);
    }

    // Opens that fail at the mode format's clone or at the frame image give
    // back what they took: nothing of them is left after the teardown below.
    TestbedCoreEngine core(L"VrxCore.DLL");
    for (TestbedCall failing : {TestbedCallFormatClone, TestbedCallCreateImage}) {
        HostDevice refused(CreateDeviceObject(TheHost().Descriptor()));
        ASSERT_NE(refused.object(), nullptr);
        core.FailNext(failing, 1, E_OUTOFMEMORY);
        EXPECT_EQ(refused.OpenOutput(&info, map.bitmap()), 0x0BAD) << "failing call " << failing;
        core.FailNext(failing, 0, S_OK);
        refused.Delete();
        EXPECT_EQ(refused.unbalancedCalls(), 0);
    }
    {  // A write whose conversion fails (the odd width's padded copy cannot
       // be made) gives the device frame and the auxiliary buffer back.
        FloatBitmap odd(kWidth - 1, kHeight);
        MaxImageInfo oddInfo = MakeInfo(kWidth - 1, kHeight);
        HostDevice failing(CreateDeviceObject(TheHost().Descriptor()));
        ASSERT_NE(failing.object(), nullptr);
        ASSERT_EQ(failing.OpenOutput(&oddInfo, odd.bitmap()), 0);
        core.FailNext(TestbedCallCreateImage, 1, E_OUTOFMEMORY);
        EXPECT_EQ(failing.Write(0), 0x0BAD);
        core.FailNext(TestbedCallCreateImage, 0, S_OK);
        EXPECT_EQ(failing.Close(), 1);
        failing.Delete();
        EXPECT_EQ(failing.unbalancedCalls(), 0);
    }

    ASSERT_EQ(out.OpenOutput(&info, map.bitmap()), 0);
    ASSERT_EQ(out.Write(0), 0);

    // A frame held inside the device while the host closes.
    TestbedDeviceKnob hold = {TestbedDeviceCallSubmitVideoBuffer, TestbedDeviceActionHold, S_OK,
                              -1, -1, -1, 1, 1, nullptr};
    const int knob = device.AddKnob(hold);
    WriteJob job = {&out, 0xFFFF};
    HANDLE writer = CreateThread(nullptr, 0, WriteOnAnotherThread, &job, 0, nullptr);
    ASSERT_TRUE(device.WaitHeld(knob, 5000));
    PostMessageA(TheHost().window(), WM_CLOSE, 0, 0);
    Sleep(200);  // teardown has begun and waits for the frame
    EXPECT_GT(device.OutputState().controls, 0) << "the device was closed under the frame";
    device.ReleaseHeld(knob);
    EXPECT_EQ(WaitForSingleObject(writer, 10000), WAIT_OBJECT_0);
    CloseHandle(writer);
    EXPECT_EQ(job.result, 0);
    TheHost().CloseWindow();

    // The HAL is gone: writes are refused at switching output on.
    const size_t before = IoErrors().size();
    EXPECT_EQ(out.Write(8), 0x0BAD);
    ASSERT_EQ(IoErrors().size(), before + 1);
    EXPECT_EQ(IoErrors().back().info, out.info());
    EXPECT_EQ(out.Close(), 1);
    out.Delete();
    EXPECT_EQ(out.unbalancedCalls(), 0);

    device.ClearKnobs();
    EXPECT_EQ(device.LiveObjects(), 0);
    EXPECT_EQ(core.LiveObjects(), 0);
    EXPECT_EQ(TestbedMaxLiveDevices(), 0);

    // The release callback deleted the HAL and forgot it: a later open for
    // output makes a new one, which shows frames again. (It lives on to the
    // end of the process, as nothing is left to release it.)
    HostDevice again(CreateDeviceObject(TheHost().Descriptor()));
    ASSERT_NE(again.object(), nullptr);
    const int shown = device.SnapshotCount();
    EXPECT_EQ(again.OpenOutput(&info, map.bitmap()), 0);
    EXPECT_EQ(again.Write(9), 0);
    EXPECT_GE(device.LastSnapshot(TestbedDeviceSnapshotVideo), shown);
    EXPECT_EQ(again.Close(), 1);
    again.Delete();
    EXPECT_EQ(again.unbalancedCalls(), 0);
    EXPECT_EQ(TestbedMaxLiveDevices(), 0);
}

}  // namespace
