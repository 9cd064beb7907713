// Output following the host's activation, and the teardown at WM_DESTROY,
// with the real HAL on the testbed output device. This executable plays a
// deliverable whose adapter created its HAL and registered it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "config_key_sandbox.h"
#include "core_engine_test_support.h"
#include "device_world.h"
#include "hal/hal_convert.h"
#include "test_windows.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_image.h"
#include "watch/frame_guard.h"
#include "watch/host_window_watch.h"

const char* const kHostWindowNames[] = {"QvxHost", nullptr};

namespace {

// What the adapter holds: its HAL, deleted by its release callback.
CHalConvert* g_adapterHal = nullptr;

// Events in the order they happened, across threads.
CRITICAL_SECTION g_eventsLock;
std::vector<std::string> g_events;
void Event(const std::string& what)
{
    EnterCriticalSection(&g_eventsLock);
    g_events.push_back(what);
    LeaveCriticalSection(&g_eventsLock);
}
const bool kEventsLockReady = (InitializeCriticalSection(&g_eventsLock), true);

// What the release callback found when it ran.
struct AtRelease {
    int calls = 0;
    int argument = -1;
    bool halClosed = false;
    LONG deviceObjects = -1;
    WNDPROC windowProcedure = nullptr;
} g_atRelease;
HWND g_window = nullptr;
DeviceWorld* g_device = nullptr;
// Set when the host's procedure sees WM_DESTROY: the teardown has begun.
const HANDLE g_destroyBegan = CreateEventA(nullptr, TRUE, FALSE, nullptr);

void DeleteHalCallback(int argument)
{
    Event("release callback");
    g_atRelease.calls++;
    g_atRelease.argument = argument;
    g_atRelease.halClosed = g_adapterHal && g_adapterHal->closed();
    g_atRelease.deviceObjects = g_device->LiveObjects();
    g_atRelease.windowProcedure = WindowProcedure(g_window);
    delete g_adapterHal;
    g_adapterHal = nullptr;
}

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        Event(WindowProcedure(window) == CHostWindowWatch::WndProc ? "host WM_DESTROY, hooked"
                                                                   : "host WM_DESTROY");
        SetEvent(g_destroyBegan);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Contains(const std::vector<std::string>& log, const std::string& prefix)
{
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

// The index of the first line beginning with prefix, or -1.
int IndexOf(const std::vector<std::string>& log, const std::string& prefix)
{
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].compare(0, prefix.size(), prefix) == 0)
            return static_cast<int>(i);
    return -1;
}

class Teardown : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.loaded()) << "the testbed device is not registered";
        device.DefaultWorld();
        g_device = &device;
        g_events.clear();
        g_atRelease = AtRelease();

        CHostWindowWatch::Init(GetModuleHandleA(nullptr));
        CHostWindowWatch::SetWindowNames(kHostWindowNames);
        RegisterTestClass("QvxTeardownHost", HostProc);
        g_window = CreateWindowExA(0, "QvxTeardownHost", "QvxHost", WS_OVERLAPPEDWINDOW, 0, 0,
                                   100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(g_window, nullptr);
        CHostWindowWatch::Hook();
        ASSERT_EQ(WindowProcedure(g_window), CHostWindowWatch::WndProc);
    }

    // What an adapter does when it first needs its HAL.
    void RegisterHal(HalReleaseCallback callback)
    {
        g_adapterHal = new CHalConvert;
        g_adapterHal->SetConvert(g_adapterHal);
        CHostWindowWatch::SetReleaseCallback(callback, 7);
        CHostWindowWatch::SetHal(g_adapterHal);
    }

    int Configure(int* reopened)
    {
        CFrameGuard frame;
        return g_adapterHal->Configure(0, 720, 486, nullptr, nullptr, 1, reopened);
    }

    void TearDown() override
    {
        if (IsWindow(g_window))
            DestroyWindow(g_window);
        if (g_adapterHal) {
            // Left registered by a failed test: put things back by hand.
            CHostWindowWatch::SetHal(nullptr);
            CHostWindowWatch::SetReleaseCallback(nullptr, 0);
            g_adapterHal->CConvert::Close();
            g_adapterHal->CHal::Close();
            delete g_adapterHal;
            g_adapterHal = nullptr;
        }
        device.ClearKnobs();
        EXPECT_EQ(device.LiveObjects(), 0) << "device objects left";
        ExpectNoLiveTestbedObjects();
        g_device = nullptr;
    }

    ConfigKeySandbox key;  // no user settings steer the device choice
    DeviceWorld device;
};

TEST_F(Teardown, SetOutputActiveNeedsARegisteredHalAndNotAnOpenDevice)
{
    EXPECT_EQ(CHostWindowWatch::SetOutputActive(1), 0);
    EXPECT_EQ(CHostWindowWatch::SetOutputActive(0), 0);
    RegisterHal(DeleteHalCallback);
    device.ClearCallLog();
    EXPECT_EQ(CHostWindowWatch::SetOutputActive(1), 1);  // device never opened
    EXPECT_EQ(CHostWindowWatch::SetOutputActive(0), 1);
    EXPECT_EQ(device.LiveObjects(), 0);
}

TEST_F(Teardown, ActivationSwitchesOutputOffAndOnAndTheNextConfigureReopens)
{
    RegisterHal(DeleteHalCallback);
    int reopened = -1;
    ASSERT_EQ(Configure(&reopened), 1);
    EXPECT_EQ(reopened, 1);
    ASSERT_EQ(device.OutputState().attachedMode, 0);

    // Only the low bit of the word tells active from inactive.
    for (WPARAM inactive : {0u, 2u}) {
        SCOPED_TRACE(inactive);
        // Off: a black frame, the device stopped, its mode released.
        device.ClearCallLog();
        SendMessageA(g_window, WM_ACTIVATEAPP, inactive, 0);
        const std::vector<std::string> log = device.CallLog();
        EXPECT_TRUE(Contains(log, "SubmitVideoBuffer d0")) << "no black frame";
        EXPECT_LT(IndexOf(log, "SubmitVideoBuffer d0"), IndexOf(log, "Detach d0"));
        EXPECT_EQ(device.OutputState().attachedItem, -1);
        EXPECT_EQ(device.OutputState().running, 0);
        const int black = device.LastSnapshot(TestbedDeviceSnapshotVideo);
        ASSERT_GE(black, 0);
        const std::vector<BYTE> bytes = device.SnapshotBytes(black);
        ASSERT_EQ(bytes.size(), 720u * 486 * 2);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            DWORD pair;
            memcpy(&pair, &bytes[i], 4);
            ASSERT_EQ(pair, 0x80108010u) << "at byte " << i;
        }

        // On again, and the next configure reopens.
        device.ClearCallLog();
        SendMessageA(g_window, WM_ACTIVATEAPP, 1, 0);
        EXPECT_EQ(device.Logged("Run d0").size(), 1u);
        EXPECT_EQ(device.Logged("Run d0 1").size(), 1u);
        ASSERT_EQ(Configure(&reopened), 1);
        EXPECT_EQ(reopened, 1);
        EXPECT_EQ(device.Logged("Attach d0").size(), 1u);
        EXPECT_EQ(device.OutputState().attachedMode, 0);
        EXPECT_EQ(device.OutputState().running, 1);
    }
}

TEST_F(Teardown, DestroyGivesTheWindowBackThenStopsClosesAndReleasesInOrder)
{
    RegisterHal(DeleteHalCallback);
    int reopened = 0;
    ASSERT_EQ(Configure(&reopened), 1);
    device.ClearCallLog();

    // Sent rather than destroyed, so the window lives on for the messages after.
    SendMessageA(g_window, WM_DESTROY, 0, 0);

    // The host first, while ours was its procedure; then the procedure back,
    // output off (black frame, mode released), converter and HAL closed
    // (every device object released), and the callback last.
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(g_events[0], "host WM_DESTROY, hooked");
    EXPECT_EQ(g_events[1], "release callback");
    EXPECT_EQ(g_atRelease.calls, 1);
    EXPECT_EQ(g_atRelease.argument, 7);
    EXPECT_EQ(g_atRelease.windowProcedure, HostProc);
    EXPECT_TRUE(g_atRelease.halClosed);
    EXPECT_EQ(g_atRelease.deviceObjects, 0);
    const std::vector<std::string> log = device.CallLog();
    EXPECT_TRUE(Contains(log, "SubmitVideoBuffer d0")) << "no black frame";
    EXPECT_TRUE(Contains(log, "Detach d0"));
    EXPECT_EQ(g_adapterHal, nullptr);

    // Nothing of the watch is left on the window: activation reaches nothing.
    device.ClearCallLog();
    EXPECT_EQ(CHostWindowWatch::SetOutputActive(1), 0);
    SendMessageA(g_window, WM_ACTIVATEAPP, 0, 0);
    SendMessageA(g_window, WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(device.CallLog().empty());
    EXPECT_EQ(g_atRelease.calls, 1);
}

TEST_F(Teardown, DestroyWithNoHalRegisteredOnlyGivesTheWindowBack)
{
    CHostWindowWatch::SetReleaseCallback(DeleteHalCallback, 7);
    device.ClearCallLog();
    SendMessageA(g_window, WM_DESTROY, 0, 0);
    EXPECT_EQ(WindowProcedure(g_window), HostProc);
    EXPECT_EQ(g_atRelease.calls, 0);
    EXPECT_TRUE(device.CallLog().empty());
    CHostWindowWatch::SetReleaseCallback(nullptr, 0);
}

// An adapter's frame on its own thread: inside the frame guard it finds its
// HAL (or none), fetches the device's buffers and commits.
struct FrameResult {
    // Between its buffers and its commit the frame converts: for this long,
    // or, with `converting` set, it sets that event and waits for `goOn`.
    DWORD convertingMs = 0;
    HANDLE converting = nullptr;
    HANDLE goOn = nullptr;
    bool foundHal = false;
    HRESULT buffers = E_FAIL;
    HRESULT commit = E_FAIL;
};

DWORD WINAPI FrameThread(void* context)
{
    FrameResult* result = static_cast<FrameResult*>(context);
    CFrameGuard frame;
    if (!g_adapterHal)
        return 0;
    result->foundHal = true;
    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    result->buffers = g_adapterHal->GetBuffers(&video, &aux);
    if (SUCCEEDED(result->buffers)) {
        // Converting into the device frame, outside the HAL's own lock: a
        // teardown that did not wait would close the HAL meanwhile.
        if (result->converting) {
            SetEvent(result->converting);
            WaitForSingleObject(result->goOn, 20000);
        } else if (result->convertingMs) {
            Sleep(result->convertingMs);
        }
        result->commit = g_adapterHal->Commit();
    }
    if (video)
        video->Release();
    if (aux)
        aux->Release();
    Event("frame done");
    return 0;
}

// The other side of a thread held on purpose: a device call held by a knob,
// or a frame held between its buffers and its commit. Once it is held, the
// watch may start a late frame (and then watch that frame's thread), checks
// that the watched object stays unset for a while and lets the held thread
// go on. The wait is bounded: long enough for a thread that did not wait for
// the held one to get past it.
struct HoldWatch {
    DeviceWorld* device = nullptr;  // a device call held by a knob, or
    int knob = -1;
    FrameResult* heldFrame = nullptr;  // a frame held converting
    HANDLE watched = nullptr;
    FrameResult* lateFrame = nullptr;  // when set, started once the hold is in place
    HANDLE lateFrameThread = nullptr;
    bool held = false;
    bool stayedUnset = false;
};

DWORD WINAPI WatchHold(void* context)
{
    HoldWatch* watch = static_cast<HoldWatch*>(context);
    if (watch->heldFrame)
        watch->held = WaitForSingleObject(watch->heldFrame->converting, 10000) == WAIT_OBJECT_0;
    else
        watch->held = watch->device->WaitHeld(watch->knob, 10000);
    if (watch->lateFrame) {
        watch->lateFrameThread = CreateThread(nullptr, 0, FrameThread, watch->lateFrame, 0, nullptr);
        watch->watched = watch->lateFrameThread;
    }
    watch->stayedUnset = WaitForSingleObject(watch->watched, 300) == WAIT_TIMEOUT;
    if (watch->heldFrame)
        SetEvent(watch->heldFrame->goOn);
    else
        watch->device->ReleaseHeld(watch->knob);
    return 0;
}

// Waits for a test's helper thread and lets its handle go.
void Join(HANDLE thread)
{
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    CloseHandle(thread);
}

struct Releaser {
    DeviceWorld* device;
    int knob;
};

DWORD WINAPI ReleaseLater(void* context)
{
    Releaser* releaser = static_cast<Releaser*>(context);
    // Counted from the teardown's start, however late the window's thread
    // gets to it: long enough for a teardown that does not wait to run past
    // the frame.
    WaitForSingleObject(g_destroyBegan, 10000);
    Sleep(200);
    Event("frame released");
    releaser->device->ReleaseHeld(releaser->knob);
    return 0;
}

TEST_F(Teardown, DestroyWaitsForTheFrameInProgressAndALaterFrameFindsNoHal)
{
    RegisterHal(DeleteHalCallback);
    int reopened = 0;
    ASSERT_EQ(Configure(&reopened), 1);
    const int hold = device.AddKnob(
        TestbedDeviceKnobFor(TestbedDeviceCallGetVideoBuffer, TestbedDeviceActionHold));
    ASSERT_GE(hold, 0);

    FrameResult during;
    during.convertingMs = 300;
    HANDLE frame = CreateThread(nullptr, 0, FrameThread, &during, 0, nullptr);
    ASSERT_TRUE(device.WaitHeld(hold, 5000));
    ResetEvent(g_destroyBegan);
    Releaser releaser = {&device, hold};
    HANDLE release = CreateThread(nullptr, 0, ReleaseLater, &releaser, 0, nullptr);

    SendMessageA(g_window, WM_DESTROY, 0, 0);  // the host window's thread tears down

    ASSERT_EQ(WaitForSingleObject(frame, 10000), WAIT_OBJECT_0);
    WaitForSingleObject(release, INFINITE);
    CloseHandle(frame);
    CloseHandle(release);
    EXPECT_TRUE(during.foundHal);
    EXPECT_EQ(during.buffers, S_OK);
    EXPECT_EQ(during.commit, S_OK);
    const std::vector<std::string> expected = {"host WM_DESTROY, hooked", "frame released",
                                               "frame done", "release callback"};
    EXPECT_EQ(g_events, expected);

    // A frame after the teardown finds no HAL and does nothing.
    FrameResult after;
    HANDLE late = CreateThread(nullptr, 0, FrameThread, &after, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(late, 10000), WAIT_OBJECT_0);
    CloseHandle(late);
    EXPECT_FALSE(after.foundHal);
}

// Deactivated while a frame is between its buffers and its commit on another
// thread: the stop (black frame, hold off, detach) reaches the device only
// after that frame's commit.
TEST_F(Teardown, DeactivationWaitsForTheFrameInProgress)
{
    RegisterHal(DeleteHalCallback);
    int reopened = 0;
    ASSERT_EQ(Configure(&reopened), 1);
    device.ClearCallLog();

    // Held outside the device: a frame held inside it holds the HAL's lock as
    // well, and a stop that did not wait for the frame would still queue on
    // that lock, then come out in whatever order the lock lets it.
    FrameResult during;
    during.converting = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    during.goOn = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE frame = CreateThread(nullptr, 0, FrameThread, &during, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(during.converting, 10000), WAIT_OBJECT_0);
    HANDLE deactivated = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HoldWatch watch;
    watch.heldFrame = &during;
    watch.watched = deactivated;
    HANDLE watcher = CreateThread(nullptr, 0, WatchHold, &watch, 0, nullptr);

    SendMessageA(g_window, WM_ACTIVATEAPP, 0, 0);  // the host window's thread
    SetEvent(deactivated);

    Join(watcher);
    Join(frame);
    for (HANDLE event : {deactivated, during.converting, during.goOn})
        CloseHandle(event);
    EXPECT_TRUE(watch.stayedUnset) << "deactivated while the frame was converting";
    EXPECT_EQ(during.commit, S_OK);
    // The frame's buffers and commit whole, then the stop: a black frame the
    // same way, hold off, halt, mode detached.
    const std::vector<std::string> oneFrame = {"GetVideoBuffer d0 0 0", "GetAuxBuffer d0 0 0",
                                               "SubmitVideoBuffer d0 0", "SubmitAuxBuffer d0 0",
                                               "Update d0 0 0"};
    std::vector<std::string> frameThenStop = oneFrame;
    frameThenStop.insert(frameThenStop.end(), oneFrame.begin(), oneFrame.end());
    frameThenStop.insert(frameThenStop.end(), {"SetHold d0 0", "Run d0 0", "Detach d0 0"});
    EXPECT_EQ(device.CallLog(), frameThenStop);
}

// A frame that starts while the teardown is held inside the device waits for
// the whole teardown, then finds no HAL: it makes no device call at all.
TEST_F(Teardown, AFrameStartedDuringTheTeardownWaitsForItAndFindsNoHal)
{
    RegisterHal(DeleteHalCallback);
    int reopened = 0;
    ASSERT_EQ(Configure(&reopened), 1);
    device.ClearCallLog();
    // The teardown's close: its first device call is the second SetHold (the
    // stop made the first).
    const int hold = device.Knob(TestbedDeviceCallSetHold, TestbedDeviceActionHold, E_FAIL, 2, 1);
    ASSERT_GE(hold, 0);

    FrameResult late;
    HoldWatch watch;
    watch.device = &device;
    watch.knob = hold;
    watch.lateFrame = &late;
    HANDLE watcher = CreateThread(nullptr, 0, WatchHold, &watch, 0, nullptr);

    SendMessageA(g_window, WM_DESTROY, 0, 0);  // the host window's thread tears down

    Join(watcher);
    Join(watch.lateFrameThread);
    EXPECT_TRUE(watch.held);
    EXPECT_TRUE(watch.stayedUnset) << "the frame ended while the teardown was held";
    EXPECT_FALSE(late.foundHal);
    EXPECT_EQ(device.Logged("GetVideoBuffer").size(), 1u) << "the frame called the device";
    EXPECT_EQ(g_atRelease.calls, 1);
}

}  // namespace
