// The HAL's life: configure and reopen, activation, buffers, commit, blank,
// stop, close, and a closed HAL.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hal/hal_globals.h"
#include "hal_fixture.h"
#include "testbed_core_engine.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "vrx/vrx_status.h"

namespace {

// The status the knobs make the device return, so a test can see that the HAL passes the device's
// own failure through unchanged, as Commit does.
constexpr HRESULT kDeviceFailure = static_cast<HRESULT>(0x80047777);

// Every test here starts from device 0 with one channel of two modes, 720x486 at 30000/1001 and
// 720x576 at 25/1; the log's "d0.i0.m0" and "d0.i0.m1" refer to them in that order.
class HalLifecycleTest : public HalDeviceTest {
protected:
    void SetUp() override
    {
        HalDeviceTest::SetUp();
        // The base SetUp asserts that the testbed is loaded; without this early return a device
        // would be added to a testbed that is not there.
        if (HasFatalFailure()) return;
        OneChannelDevice(0, {ModeDesc(720, 486, 648, 720), ModeDesc(720, 576, 768, 720, 25, 1)});
    }
    // An open HAL with an empty log.
    void Open()
    {
        // 720x486 matches mode m0, so this open attaches d0.i0.m0.
        ASSERT_EQ(Configure(720, 486), 1);
        // Later checks then see only the calls made after the open.
        world_.ClearCallLog();
    }
};

// The first configure opens, so reopened is 1; an equal one reports 0 and makes no device call at
// all.
TEST_F(HalLifecycleTest, EqualRequestKeepsTheOutput)
{
    int reopened = -1;
    EXPECT_EQ(Configure(720, 486, &reopened), 1);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(world_.OutputState().running, 1);
    world_.ClearCallLog();
    EXPECT_EQ(Configure(720, 486, &reopened), 1);
    EXPECT_EQ(reopened, 0);
    EXPECT_TRUE(world_.CallLog().empty());
    // Rate and aspect given and equal: kept too.
    const Rational rate = {30000, 1001}, aspect = {648, 720};
    // A request that names rate and aspect reopens even though their values equal the current
    // mode's, so naming them counts as a different request.
    EXPECT_EQ(Hal()->Configure(0, 720, 486, &rate, &aspect, 1, &reopened), 1);
    EXPECT_EQ(reopened, 1);
    world_.ClearCallLog();
    // Here the first argument differs yet no device call follows, so it is not part of what is
    // compared.
    EXPECT_EQ(Hal()->Configure(0x40000, 720, 486, &rate, &aspect, 1, nullptr), 1);
    EXPECT_TRUE(world_.CallLog().empty());
}

// In each case width works as a flag: nonzero requests 720x576 (mode m1), zero keeps 720x486 and
// changes a setting instead. The Board case sets the id of the only device.
TEST_F(HalLifecycleTest, ChangesReopen)
{
    const struct {
        const char* name;
        void (*change)(ConfigKeySandbox&);
        int width;
    } cases[] = {
        {"another size", [](ConfigKeySandbox&) {}, 720},
        {"Board", [](ConfigKeySandbox& k) { k.SetBoard(DeviceId(0)); }, 0},
        {"Frequency", [](ConfigKeySandbox& k) { k.SetMask("Frequency", 0xFF); }, 0},
        {"Size", [](ConfigKeySandbox& k) { k.SetMask("Size", 0x07); }, 0},
        {"Aspect", [](ConfigKeySandbox& k) { k.SetMask("Aspect", 0x03); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the settings key keeps one case's value from leaking into the next case's first
        // open.
        key_.RemoveKey();
        ASSERT_EQ(Configure(720, 486), 1);
        world_.ClearCallLog();
        c.change(key_);
        int reopened = -1;
        // A settings change keeps the same size, so only the stored value differs from the open
        // request.
        const int height = c.width ? 576 : 486;
        EXPECT_EQ(Configure(720, height, &reopened), 1);
        EXPECT_EQ(reopened, 1);
        // The old output is blanked and stopped, the new one attached and run.
        EXPECT_EQ(world_.Logged("SubmitVideoBuffer").size(), 1u);
        // One blank frame submitted and one detach show that the old output was shut down before
        // the new attach.
        EXPECT_EQ(world_.Logged("Detach d0 0").size(), 1u);
        EXPECT_EQ(Attached(), c.width ? "d0.i0.m1" : "d0.i0.m0");
        EXPECT_EQ(world_.OutputState().running, 1);
        // Deleting the HAL makes the next case open from nothing.
        hal_.reset();
    }
}

// Stop holds, halts and detaches as its last three calls; it drops the attached mode but keeps the
// output control, and an equal request afterwards still reopens.
TEST_F(HalLifecycleTest, StopThenEqualRequestReopens)
{
    Open();
    EXPECT_EQ(Hal()->Stop(), 0);
    const std::vector<std::string> stop = world_.CallLog();
    // Makes indexing from the end of the log stay in range.
    ASSERT_GE(stop.size(), 4u);
    EXPECT_EQ(stop[stop.size() - 3], "SetHold d0 0");
    EXPECT_EQ(stop[stop.size() - 2], "Run d0 0");
    EXPECT_EQ(stop[stop.size() - 1], "Detach d0 0");
    EXPECT_EQ(Hal()->attachedMode(), nullptr);
    EXPECT_NE(Hal()->outputControl(), nullptr);

    int reopened = -1;
    EXPECT_EQ(Configure(720, 486, &reopened), 1);
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(Attached(), "d0.i0.m0");
    EXPECT_EQ(world_.OutputState().running, 1);
}

// A configure whose open failed after getting the output control must not
// keep it for an equal request.
TEST_F(HalLifecycleTest, FailedOpenReopensForAnEqualRequest)
{
    // Each knob fails only the first matching call (first 1, count 1), so the retry's Attach or
    // Run succeeds. Failing Run leaves the output control already obtained, which must not count
    // as an open.
    for (TestbedDeviceCall call : {TestbedDeviceCallAttach, TestbedDeviceCallRun}) {
        SCOPED_TRACE(call);
        world_.Knob(call, TestbedDeviceActionFail, kDeviceFailure, 1, 1);
        int reopened = -1;
        EXPECT_EQ(Configure(720, 486, &reopened), 0);
        world_.ClearCallLog();
        EXPECT_EQ(Configure(720, 486, &reopened), 1);
        EXPECT_EQ(reopened, 1);
        EXPECT_EQ(Attached(), "d0.i0.m0");
        EXPECT_EQ(world_.OutputState().running, 1);
        hal_.reset();
        // Each iteration then starts without the previous one's knob.
        world_.ClearKnobs();
    }
}

TEST_F(HalLifecycleTest, GetFormat)
{
    TestbedCoreEngine core(L"VrxCore.DLL");
    IVrxFormat* format = nullptr;
    // format holds a reference before the call, so the test can see GetFormat release it.
    ASSERT_EQ(core.CreateFormat(TestbedFormat(8, 8, 0x32595559, 16), &format), S_OK);
    // What *out held is released, also when there is nothing to hand out.
    EXPECT_EQ(Hal()->GetFormat(&format), E_FAIL);
    EXPECT_EQ(format, nullptr);
    // A NULL out pointer is rejected before anything else.
    EXPECT_EQ(Hal()->GetFormat(nullptr), E_INVALIDARG);

    Open();
    ASSERT_EQ(Hal()->GetFormat(&format), S_OK);
    ASSERT_NE(format, nullptr);
    SIZE size;
    format->GetSize(&size);
    EXPECT_EQ(size.cx, 720);
    EXPECT_EQ(size.cy, 486);
    format->Release();
}

// Before any configure every operation returns its failure or neutral value without a device call;
// Blank still reports 1.
TEST_F(HalLifecycleTest, NeverOpenedMakesNoDeviceCall)
{
    EXPECT_EQ(Hal()->Stop(), 0);
    EXPECT_EQ(Hal()->SetActive(1), 0);
    EXPECT_EQ(Hal()->SetActive(0), 0);
    EXPECT_EQ(Hal()->Blank(), 1);
    EXPECT_EQ(Hal()->Commit(), E_FAIL);
    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    EXPECT_EQ(Hal()->GetBuffers(&video, &aux), E_FAIL);
    EXPECT_TRUE(world_.CallLog().empty());
}

// TestbedDeviceCallCount serves as "no call fails". Halting fails when SetHold or Run fails and
// the output keeps running; when running, a failed Run still yields 1 because Update's result
// decides.
TEST_F(HalLifecycleTest, SetActiveResults)
{
    const struct {
        const char* name;
        int on;
        TestbedDeviceCall failing;
        int result;
        int runningAfter;
    } cases[] = {
        {"halt", 0, TestbedDeviceCallCount, 1, 0},
        {"halt, SetHold fails: still running", 0, TestbedDeviceCallSetHold, 0, 1},
        {"halt, Run fails", 0, TestbedDeviceCallRun, 0, 1},
        {"run", 1, TestbedDeviceCallCount, 1, 1},
        {"run, Run fails: Update decides", 1, TestbedDeviceCallRun, 1, 1},
        {"run, Update fails", 1, TestbedDeviceCallUpdate, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // Default first and count fail every matching call until the knobs are cleared.
        if (c.failing != TestbedDeviceCallCount) world_.Knob(c.failing, TestbedDeviceActionFail, kDeviceFailure);
        EXPECT_EQ(Hal()->SetActive(c.on), c.result);
        EXPECT_EQ(world_.OutputState().running, c.runningAfter);
        world_.ClearKnobs();
        hal_.reset();
    }
}

// Video-buffer warnings pass as S_OK. A warning, failure or NULL on the aux buffer after a good
// video buffer makes the HAL fill that frame black, submit it and report the failure; a failed
// video buffer skips the aux request.
TEST_F(HalLifecycleTest, GetBuffersWarningsAndFailures)
{
    const struct {
        const char* name;
        TestbedDeviceCall call;
        TestbedDeviceAction action;
        HRESULT status;
        HRESULT result;
        bool handedBackBlack;  // the video frame was filled black and submitted
    } cases[] = {
        {"video warning 7", TestbedDeviceCallGetVideoBuffer, TestbedDeviceActionWarn, kVrxWarningVideoOnly, S_OK, false},
        {"video warning 6", TestbedDeviceCallGetVideoBuffer, TestbedDeviceActionWarn, kVrxWarningVideoAndAux, S_OK, false},
        {"aux warning 6", TestbedDeviceCallGetAuxBuffer, TestbedDeviceActionWarn, kVrxWarningVideoAndAux, S_OK, false},
        {"aux warning 7", TestbedDeviceCallGetAuxBuffer, TestbedDeviceActionWarn, kVrxWarningVideoOnly, kVrxWarningVideoOnly, true},
        {"aux fails", TestbedDeviceCallGetAuxBuffer, TestbedDeviceActionFail, kDeviceFailure, kDeviceFailure, true},
        {"aux NULL", TestbedDeviceCallGetAuxBuffer, TestbedDeviceActionNullObject, S_OK, E_FAIL, true},
        {"video fails", TestbedDeviceCallGetVideoBuffer, TestbedDeviceActionFail, kDeviceFailure, kDeviceFailure, false},
        {"video NULL", TestbedDeviceCallGetVideoBuffer, TestbedDeviceActionNullObject, S_OK, E_FAIL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        world_.Knob(c.call, c.action, c.status);
        IVrxImage* video = nullptr;
        IVrxBuffer* aux = nullptr;
        EXPECT_EQ(Hal()->GetBuffers(&video, &aux), c.result);
        if (c.result == S_OK) {
            EXPECT_NE(video, nullptr);
            EXPECT_NE(aux, nullptr);
        }
        // The aux buffer is requested only after the video buffer was obtained.
        const bool videoFailed = c.call == TestbedDeviceCallGetVideoBuffer && c.result != S_OK;
        EXPECT_EQ(world_.Logged("GetAuxBuffer").size(), videoFailed ? 0u : 1u);
        EXPECT_EQ(world_.Logged("SubmitVideoBuffer").size(), c.handedBackBlack ? 1u : 0u);
        if (c.handedBackBlack) {
            EXPECT_NE(video, nullptr) << "the caller still holds the frame";
            const std::vector<BYTE> bytes = world_.SnapshotBytes(world_.LastSnapshot(TestbedDeviceSnapshotVideo));
            // 720 by 486 pixels at 2 bytes each, as ModeDesc makes the modes 16-bit.
            ASSERT_EQ(bytes.size(), 720u * 2 * 486);
            // Every 4-byte group must equal 0x80108010, the same value the Blank test takes as
            // black.
            for (size_t i = 0; i < bytes.size(); i += 4)
                ASSERT_EQ(*reinterpret_cast<const DWORD*>(&bytes[i]), 0x80108010u) << i;
        }
        // GetBuffers can hand out objects while failing, so both are released whatever the result.
        if (aux) aux->Release();
        if (video) video->Release();
        world_.ClearKnobs();
        hal_.reset();
    }
}

// If the second GetBuffers did not release the first pair, TearDown would find device objects
// still alive, since only the last pair is released here.
TEST_F(HalLifecycleTest, GetBuffersReleasesWhatThePointersHeld)
{
    Open();
    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    ASSERT_EQ(Hal()->GetBuffers(&video, &aux), S_OK);
    IVrxImage* firstVideo = video;
    // A NULL pointer: nothing released.
    EXPECT_EQ(Hal()->GetBuffers(&video, nullptr), E_INVALIDARG);
    // A NULL argument fails without touching the other pointer, so video keeps its first frame.
    EXPECT_EQ(Hal()->GetBuffers(nullptr, &aux), E_INVALIDARG);
    EXPECT_EQ(video, firstVideo);
    ASSERT_EQ(Hal()->Commit(), S_OK);
    // Both held references go before the next pair is fetched.
    ASSERT_EQ(Hal()->GetBuffers(&video, &aux), S_OK);
    ASSERT_EQ(Hal()->Commit(), S_OK);
    aux->Release();
    video->Release();
}

// Commit submits video, then aux, then calls Update, stops at the first failing call and returns
// the device's status; a failing Update still shows all three calls.
TEST_F(HalLifecycleTest, CommitStopsAtTheFirstFailure)
{
    const struct {
        TestbedDeviceCall failing;
        std::vector<std::string> calls;
    } cases[] = {
        {TestbedDeviceCallCount, {"SubmitVideoBuffer d0 0", "SubmitAuxBuffer d0 0", "Update d0 0 0"}},
        {TestbedDeviceCallSubmitVideoBuffer, {"SubmitVideoBuffer d0 0"}},
        {TestbedDeviceCallSubmitAuxBuffer, {"SubmitVideoBuffer d0 0", "SubmitAuxBuffer d0 0"}},
        {TestbedDeviceCallUpdate, {"SubmitVideoBuffer d0 0", "SubmitAuxBuffer d0 0", "Update d0 0 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls.size());
        Open();
        IVrxImage* video = nullptr;
        IVrxBuffer* aux = nullptr;
        ASSERT_EQ(Hal()->GetBuffers(&video, &aux), S_OK);
        // The log then holds only the commit's calls.
        world_.ClearCallLog();
        if (c.failing != TestbedDeviceCallCount) world_.Knob(c.failing, TestbedDeviceActionFail, kDeviceFailure);
        EXPECT_EQ(Hal()->Commit(), c.failing == TestbedDeviceCallCount ? S_OK : kDeviceFailure);
        EXPECT_EQ(world_.CallLog(), c.calls);
        aux->Release();
        video->Release();
        world_.ClearKnobs();
        hal_.reset();
    }
}

// Blank fetches both buffers, fills the video black and the aux with zeros, submits both and calls
// Update once.
TEST_F(HalLifecycleTest, BlankShowsBlackWhenItGetsAFrame)
{
    Open();
    EXPECT_EQ(Hal()->Blank(), 1);
    const int video = world_.LastSnapshot(TestbedDeviceSnapshotVideo);
    const int aux = world_.LastSnapshot(TestbedDeviceSnapshotAux);
    ASSERT_GE(video, 0);
    ASSERT_GE(aux, 0);
    for (BYTE b : world_.SnapshotBytes(aux)) ASSERT_EQ(b, 0);
    const std::vector<BYTE> picture = world_.SnapshotBytes(video);
    ASSERT_FALSE(picture.empty());
    for (size_t i = 0; i < picture.size(); i += 4)
        ASSERT_EQ(*reinterpret_cast<const DWORD*>(&picture[i]), 0x80108010u) << i;
    EXPECT_EQ(world_.Logged("Update").size(), 1u);

    // No frame: nothing is submitted.
    world_.ClearCallLog();
    // Without a frame Blank still reports 1 but submits nothing.
    world_.Knob(TestbedDeviceCallGetVideoBuffer, TestbedDeviceActionFail, kDeviceFailure);
    EXPECT_EQ(Hal()->Blank(), 1);
    EXPECT_TRUE(world_.Logged("Submit").empty());
}

TEST_F(HalLifecycleTest, CloseReleasesEverythingAndAClosedHalFailsQuietly)
{
    Open();
    // The qualified call runs CHal's Close directly rather than through virtual dispatch. Closing
    // holds, releases hold and halts, frees every device object and brings the HAL count to 0.
    EXPECT_EQ(Hal()->CHal::Close(), 1);
    EXPECT_EQ(world_.CallLog(), (std::vector<std::string>{"SetHold d0 0", "SetHold d0 1", "Run d0 0"}));
    EXPECT_EQ(world_.LiveObjects(), 0);
    EXPECT_EQ(g_halRefCount, 0);

    world_.ClearCallLog();
    int reopened = -1;
    // After Close every operation fails quietly and no device call is logged; a second Close
    // returns 0.
    EXPECT_EQ(Configure(720, 486, &reopened), 0);
    EXPECT_EQ(Hal()->SetActive(1), 0);
    EXPECT_EQ(Hal()->Stop(), 0);
    EXPECT_EQ(Hal()->Blank(), 1);
    EXPECT_EQ(Hal()->Commit(), E_FAIL);
    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    EXPECT_EQ(Hal()->GetBuffers(&video, &aux), E_FAIL);
    IVrxFormat* format = nullptr;
    EXPECT_EQ(Hal()->GetFormat(&format), E_FAIL);
    EXPECT_EQ(Hal()->SelectDevice(nullptr, 0), E_FAIL);
    EXPECT_EQ(Hal()->CHal::Close(), 0);
    EXPECT_TRUE(world_.CallLog().empty());
    EXPECT_EQ(world_.LiveObjects(), 0);
    // Deleting it closes nothing twice.
    hal_.reset();
    EXPECT_EQ(g_halRefCount, 0);
}

// The result becomes the thread's exit code; the tests do not read it.
DWORD WINAPI CommitThread(void* hal) { return static_cast<DWORD>(static_cast<CHal*>(hal)->Commit()); }
DWORD WINAPI ActivateThread(void* hal) { return static_cast<DWORD>(static_cast<CHal*>(hal)->SetActive(1)); }

// The HAL lock lets one thread's device calls finish before another's begin.
TEST_F(HalLifecycleTest, DeviceCallsOfTwoThreadsTakeTurns)
{
    Open();
    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    ASSERT_EQ(Hal()->GetBuffers(&video, &aux), S_OK);
    world_.ClearCallLog();
    // The knob stops the first SubmitVideoBuffer until released, so the commit thread sits inside
    // a device call holding the HAL lock.
    const int hold = world_.Knob(TestbedDeviceCallSubmitVideoBuffer, TestbedDeviceActionHold, S_OK, 1, 1);
    HANDLE commit = CreateThread(nullptr, 0, CommitThread, Hal(), 0, nullptr);
    // Waits up to 5000 ms for the commit thread to reach the held call before the second thread
    // starts.
    ASSERT_TRUE(world_.WaitHeld(hold, 5000));
    HANDLE activate = CreateThread(nullptr, 0, ActivateThread, Hal(), 0, nullptr);
    // However long it waits, the second thread reaches no device call meanwhile.
    EXPECT_EQ(WaitForSingleObject(activate, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(world_.CallLog(), (std::vector<std::string>{"SubmitVideoBuffer d0 0"}));
    world_.ReleaseHeld(hold);
    WaitForSingleObject(commit, INFINITE);
    WaitForSingleObject(activate, INFINITE);
    CloseHandle(commit);
    CloseHandle(activate);
    // The commit finishes first, then SetActive(1) runs and updates.
    EXPECT_EQ(world_.CallLog(), (std::vector<std::string>{"SubmitVideoBuffer d0 0", "SubmitAuxBuffer d0 0",
                                                          "Update d0 0 0", "Run d0 1", "Update d0 0 0"}));
    aux->Release();
    video->Release();
}

struct ConfigureArgs {
    CHal* hal;
    // Starts at -1, so a configure that never ran stands apart from a 0 result.
    int result;
};
DWORD WINAPI ConfigureThread(void* param)
{
    // A host thread of its own apartment: the HAL initialised COM only on the
    // thread that made the first HAL.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    ConfigureArgs* args = static_cast<ConfigureArgs*>(param);
    // 720x576 differs from the first HAL's open, so this HAL opens the device.
    args->result = args->hal->Configure(0, 720, 576, nullptr, nullptr, 1, nullptr);
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

// An open holds the HAL lock from device choice to Run: another HAL of the
// process commits only after it.
TEST_F(HalLifecycleTest, AnOpenHoldsTheLockThroughout)
{
    Open();
    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    ASSERT_EQ(Hal()->GetBuffers(&video, &aux), S_OK);
    // A second HAL, not owned by hal_, is closed and deleted at the end so that TearDown finds no
    // device objects alive.
    CHalConvert* second = new CHalConvert;
    second->SetConvert(second);
    world_.ClearCallLog();
    // Holding the first Attach keeps the second HAL's open in the middle of its device choice.
    const int hold = world_.Knob(TestbedDeviceCallAttach, TestbedDeviceActionHold, S_OK, 1, 1);
    ConfigureArgs args = {second, -1};
    HANDLE configure = CreateThread(nullptr, 0, ConfigureThread, &args, 0, nullptr);
    const bool held = world_.WaitHeld(hold, 5000);
    EXPECT_TRUE(held) << "the open never reached Attach";
    HANDLE commit = CreateThread(nullptr, 0, CommitThread, Hal(), 0, nullptr);
    // When the hold was never reached the timing checks would mean nothing, yet the release below
    // still runs so both threads end.
    if (held) {
        EXPECT_EQ(WaitForSingleObject(commit, 50), static_cast<DWORD>(WAIT_TIMEOUT));
        EXPECT_TRUE(world_.Logged("Submit").empty());
    }
    world_.ReleaseHeld(hold);
    WaitForSingleObject(configure, INFINITE);
    WaitForSingleObject(commit, INFINITE);
    CloseHandle(configure);
    CloseHandle(commit);
    EXPECT_EQ(args.result, 1);
    const std::vector<std::string> log = world_.CallLog();
    const auto run = std::find(log.begin(), log.end(), "Run d0 1");
    const auto submit = std::find(log.begin(), log.end(), "SubmitVideoBuffer d0 0");
    EXPECT_NE(run, log.end());
    // Run of the open must come before the commit's first submit in the log.
    EXPECT_LT(run, submit) << "the commit ran inside the open";
    aux->Release();
    video->Release();
    second->CHal::Close();
    delete second;
}

// A host thread in the multithreaded apartment closes and deletes a HAL, which
// it made itself (parameter NULL) or another thread made: 0 when its COM is
// still initialised afterwards.
DWORD WINAPI HostMtaThread(void* made)
{
    // Exit code 1 marks a thread whose COM could not be set up.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    CHalConvert* hal = static_cast<CHalConvert*>(made);
    // A NULL parameter makes the HAL on this thread.
    if (!hal) {
        hal = new CHalConvert;
        hal->SetConvert(hal);
    }
    hal->CHal::Close();
    delete hal;
    // A second init only counts when the first still stands.
    const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    CoUninitialize();
    CoUninitialize();
    return again == S_FALSE ? 0 : 2;
}

// A thread without COM makes the first HAL (its CoInitialize succeeds there).
DWORD WINAPI MakeHalThread(void* out)
{
    CHalConvert* hal = new CHalConvert;
    hal->SetConvert(hal);
    *static_cast<CHalConvert**>(out) = hal;
    return 0;
}

// Returns 99 when the thread cannot be made, else its exit code.
DWORD RunThread(LPTHREAD_START_ROUTINE routine, void* param)
{
    HANDLE thread = CreateThread(nullptr, 0, routine, param, 0, nullptr);
    if (!thread) return 99;
    WaitForSingleObject(thread, INFINITE);
    DWORD code = 99;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    return code;
}

// COM is given back only by the thread whose CoInitialize took it: a host
// thread whose COM the HAL did not initialise keeps it as the host set it up.
TEST_F(HalLifecycleTest, HostComStaysAsTheHostSetItUp)
{
    // Both ways must end with the host's COM intact and no HAL counted.
    for (bool madeElsewhere : {false, true}) {
        SCOPED_TRACE(madeElsewhere ? "made on another thread" : "made on the host thread");
        CHalConvert* made = nullptr;
        if (madeElsewhere) {
            ASSERT_EQ(RunThread(MakeHalThread, &made), 0u);
        }
        EXPECT_EQ(RunThread(HostMtaThread, made), 0u);
        EXPECT_EQ(g_halRefCount, 0);
    }
}

}  // namespace
