// Holding a call inside the device until the test lets it go: by the knob's
// own event, by a named event, and from another process whose world comes
// from a world file.
#include <cstdio>

#include "device_test_support.h"
#include "test_thread.h"
#include "vrx/ivrx_image.h"

namespace {

class HoldTest : public DeviceTest {};

// A frame on mode 0 of device 0 on another thread, as the HAL would make it.
HRESULT SubmitOneFrame(HoldTest* test, IVrxDevice* device)
{
    (void)test;
    IVrxOutputControl* control = nullptr;
    device->QueryInterface(IID_IVrxOutputControl, reinterpret_cast<void**>(&control));
    if (!control) return E_FAIL;
    IVrxImage* frame = nullptr;
    HRESULT hr = control->GetVideoBuffer(&frame, 0, 0);
    if (SUCCEEDED(hr)) hr = control->SubmitVideoBuffer(0);
    if (frame) frame->Release();
    control->Release();
    return hr;
}

TEST_F(HoldTest, HeldCallWaitsUntilReleased)
{
    // The loop runs twice: first with no event name, where the test waits and releases through the
    // knob's own index, then with a name, where it uses the named events as another process would.
    for (const char* name : {static_cast<const char*>(nullptr), "Local\\testbed_device_hold"}) {
        // Each pass rebuilds the default world, so the second pass does not inherit the first
        // pass's attached mode or snapshots.
        device_.DefaultWorld();
        IVrxDevice* device = DeviceAt(0);
        ASSERT_NE(device, nullptr);
        IVrxOutputControl* control = ControlOf(device);
        IVrxMode* mode = ModeAt(device, 0, 0);
        ASSERT_EQ(control->Attach(0, mode, 0), S_OK);
        TestbedDeviceKnob knob =
            TestbedDeviceKnobFor(TestbedDeviceCallSubmitVideoBuffer, TestbedDeviceActionHold);
        // A count of 1 holds just one SubmitVideoBuffer call; the extra submit after the release
        // checks that.
        knob.count = 1;
        knob.eventName = name;
        // AddKnob returns the knob's index, which WaitHeld and ReleaseHeld take; a negative index
        // means the knob was refused.
        const int hold = device_.AddKnob(knob);
        ASSERT_GE(hold, 0);

        HRESULT result = E_FAIL;
        // The submit runs on its own thread because a held call blocks its caller until released,
        // and the test thread must stay free to observe the hold and release it.
        TestThread frame([&] { result = SubmitOneFrame(this, device); });
        if (name) {
            // What another process would do: watch and release by name.
            HANDLE held = OpenEventA(SYNCHRONIZE, FALSE, "Local\\testbed_device_hold.held");
            HANDLE release = OpenEventA(EVENT_MODIFY_STATE, FALSE, "Local\\testbed_device_hold");
            ASSERT_NE(held, nullptr);
            ASSERT_NE(release, nullptr);
            // Waiting on the ".held" event first means the checks below run while the call is
            // known to be blocked, not before it has started.
            EXPECT_EQ(WaitForSingleObject(held, 5000), WAIT_OBJECT_0);
            // Wait(50) is expected to time out: 50 ms after the hold began, the thread must still
            // be inside the call.
            EXPECT_FALSE(frame.Wait(50)) << "the call went on while held";
            // No snapshot yet, because a submit's snapshot appears only once the call goes on (see
            // the count of 1 after Join).
            EXPECT_EQ(device_.SnapshotCount(), 0);
            SetEvent(release);
            CloseHandle(held);
            CloseHandle(release);
        } else {
            EXPECT_TRUE(device_.WaitHeld(hold, 5000));
            EXPECT_FALSE(frame.Wait(50)) << "the call went on while held";
            EXPECT_EQ(device_.SnapshotCount(), 0);
            device_.ReleaseHeld(hold);
        }
        // Join comes before reading `result`, which the frame thread writes.
        frame.Join();
        EXPECT_EQ(result, S_OK);
        EXPECT_EQ(device_.SnapshotCount(), 1);
        // Held only once: the next frame goes straight through.
        EXPECT_EQ(SubmitOneFrame(this, device), S_OK);
        mode->Release();
        control->Release();
        device->Release();
        // Clearing the knobs ends the pass, so the second pass starts with only its own named
        // knob.
        device_.ClearKnobs();
    }
}

// Clearing the knobs lets a held call go on.
TEST_F(HoldTest, ClearingKnobsReleasesHeldCalls)
{
    // This knob holds the first NextDevice call, with the knob's default count.
    const int hold = device_.AddKnob(
        TestbedDeviceKnobFor(TestbedDeviceCallNextDevice, TestbedDeviceActionHold));
    HRESULT result = E_FAIL;
    TestThread walk([&] {
        // The thread makes its own COM calls, so it initialises COM for itself and uninitialises
        // before it ends.
        CoInitialize(nullptr);
        IVrxEnum* devices = CreateDevices();
        if (devices) {
            Fetched f = NextBySlot(devices);
            result = f.hr;
            if (f.item) f.item->Release();
            devices->Release();
        }
        CoUninitialize();
    });
    EXPECT_TRUE(device_.WaitHeld(hold, 5000));
    // Clearing the knobs while the call is held must let it go; without that, Join below would
    // never return.
    device_.ClearKnobs();
    walk.Join();
    // A call released by clearing continues normally: Next succeeds, not fails.
    EXPECT_EQ(result, S_OK);
}

// Another process, its world and hold knob from a world file, held inside
// SubmitVideoBuffer until this one sets the named event.
TEST_F(HoldTest, WorldFileHoldsAFrameInAnotherProcess)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // The world file goes in the temp folder so the child can read it by the path passed in the
    // environment.
    const std::string world = std::string(folder) + "device_hold_world.txt";
    FILE* file = fopen(world.c_str(), "w");
    ASSERT_NE(file, nullptr);
    // One line asks for the default world; the other adds a Hold knob on SubmitVideoBuffer,
    // released by the named event.
    fputs("default\nknob SubmitVideoBuffer Hold event=Local\\testbed_device_child_hold\n", file);
    fclose(file);
    // Both events are created manual-reset and unsignalled before the child starts, so a "held"
    // signal from the child stays set until this process waits on it.
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "Local\\testbed_device_child_hold");
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, "Local\\testbed_device_child_hold.held");
    ASSERT_NE(release, nullptr);
    ASSERT_NE(held, nullptr);

    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string child = exe;
    // The child executable sits next to this one; if the path had no separator, find_last_of gives
    // npos, npos + 1 wraps to 0, and only the bare file name is used.
    child = child.substr(0, child.find_last_of("\\/") + 1) + "device_world_child.exe";
    // CreateProcessA with a null environment gives the child a copy of this process's environment,
    // so the variable is set just for the start and cleared right after, keeping it away from
    // later tests here.
    SetEnvironmentVariableA("TESTBED_DEVICE_WORLD", world.c_str());
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // The command line is quoted in case the path has spaces, and it is passed as a writable
    // buffer because CreateProcessA may modify it.
    std::string command = "\"" + child + "\"";
    const BOOL started = CreateProcessA(child.c_str(), &command[0], nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("TESTBED_DEVICE_WORLD", nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(WaitForSingleObject(held, 10000), WAIT_OBJECT_0) << "the child never got held";
    // A 100 ms wait on the process handle must time out: the child is still blocked inside
    // SubmitVideoBuffer.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 100), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the child went on while held";
    SetEvent(release);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    // Starting at 1 means a failed GetExitCodeProcess does not look like a clean exit.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    // If the child has still not exited after the checks above, it is killed so it does not
    // outlive the test.
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 99);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(held);
    CloseHandle(release);
    DeleteFileA(world.c_str());
}

}  // namespace
