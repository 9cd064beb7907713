// Every fault knob taking effect on the call it names, and only there: each
// call of the device made once by slot number with a knob set, its status and
// whether it had its effect (an object handed out, a state changed, a
// snapshot taken) checked against a table.
#include "device_test_support.h"

#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_image.h"
#include "vrx/vrx_status.h"

namespace {

// The result of one probed call: its status, whether it had its effect, and for Next calls how
// many items it reported.
struct Outcome {
    HRESULT hr;
    bool effect;
    ULONG fetched;  // Next only
};

// What a Next call did: its status, whether it handed out an item, the count.
Outcome NextOutcome(const Fetched& f) { return Outcome{f.hr, f.item != nullptr, f.fetched}; }

// What a call handed out through an out pointer that held garbage (1) before:
// the call must have replaced the garbage; the object is released.
template <class T>
void ReleaseHandedOut(T* object)
{
    // The value 1 is a garbage marker put in the out pointer before the call; a call that handed
    // nothing back leaves it there.
    EXPECT_NE(object, reinterpret_cast<T*>(1)) << "out pointer left as it was";
    if (object && object != reinterpret_cast<T*>(1)) object->Release();
}

// Fixture whose probes reach any device call from a fresh device enumerator, each time through the
// calls that must come first.
class KnobTest : public DeviceTest {
protected:
    // Makes `call` once, after reaching it by calls of other kinds.
    Outcome Probe(TestbedDeviceCall call)
    {
        // E_FAIL with no effect is what comes back when a setup call fails before the probed call
        // is reached, so a test expecting S_OK fails instead of passing by accident.
        Outcome o = {E_FAIL, false, 0};
        // Both enumerator-creating calls are probed directly by class id, with the creation status
        // returned through `o.hr`.
        if (call == TestbedDeviceCallCreateEnum || call == TestbedDeviceCallCreateEnum2) {
            IVrxEnum* e = CreateDevices(
                call == TestbedDeviceCallCreateEnum ? CLSID_VrxDeviceEnum : CLSID_VrxDeviceEnum2,
                &o.hr);
            o.effect = e != nullptr;
            if (e) e->Release();
            return o;
        }
        IVrxEnum* devices = CreateDevices();
        if (!devices) return o;
        // The first device comes from Next by slot; the enumerator is released at once, and the
        // device's reference is kept.
        Fetched f = NextBySlot(devices);
        devices->Release();
        // For NextDevice the Next call itself is the probe, so its status, item and count are the
        // outcome.
        if (call == TestbedDeviceCallNextDevice) {
            if (f.item) f.item->Release();
            return NextOutcome(f);
        }
        IVrxDevice* item = reinterpret_cast<IVrxDevice*>(f.item);
        if (!item) return o;
        o = ProbeDevice(call, item);
        item->Release();
        return o;
    }

    Outcome ProbeDevice(TestbedDeviceCall call, IVrxDevice* item)
    {
        Outcome o = {E_FAIL, false, 0};
        void* object = reinterpret_cast<void*>(1);  // garbage, which a call must clear
        switch (call) {
        case TestbedDeviceCallDeviceGetInfo: {
            VrxInfo info = {};
            o.hr = CallSlot<HRESULT>(item, kGetInfo, &info);
            // GetInfo counts as having its effect when it filled in `info.id`.
            o.effect = info.id != nullptr;
            return o;
        }
        case TestbedDeviceCallEnumItems:
            o.hr = CallSlot<HRESULT>(item, kEnumItems, 2ul, &object);
            break;
        case TestbedDeviceCallGetDevice:
            o.hr = CallSlot<HRESULT>(item, kGetDevice, &object);
            break;
        case TestbedDeviceCallQueryIdentity:
            // QueryIdentity and QueryOutputControl are probed through QueryInterface itself, not
            // by slot.
            o.hr = item->QueryInterface(IID_IVrxIdentity, &object);
            break;
        case TestbedDeviceCallQueryOutputControl:
            o.hr = item->QueryInterface(IID_IVrxOutputControl, &object);
            break;
        case TestbedDeviceCallGetId: {
            IVrxIdentity* identity = nullptr;
            item->QueryInterface(IID_IVrxIdentity, reinterpret_cast<void**>(&identity));
            if (!identity) return o;
            GUID id = {};
            o.hr = CallSlot<HRESULT>(identity, kGetId, &id);
            // GetId's effect is that the id matches the default device id of the test world.
            o.effect = IsEqualGUID(id, kTestbedDeviceDefaultId);
            identity->Release();
            return o;
        }
        // These calls sit below a channel of the device, so ProbeItems first walks down to it.
        case TestbedDeviceCallNextItem:
        case TestbedDeviceCallChannelGetInfo:
        case TestbedDeviceCallEnumModes:
        case TestbedDeviceCallNextMode:
        case TestbedDeviceCallGetFormat:
            return ProbeItems(call, item);
        default:
            // Every remaining call is treated as an output-control call; ProbeControl reports a
            // failure for any call it does not know.
            return ProbeControl(call, item);
        }
        // Only the cases that break, rather than return, reach here: effect means a non-null
        // object was handed out.
        o.effect = object != nullptr;
        ReleaseHandedOut(static_cast<IUnknown*>(object));
        return o;
    }

    // Reaches the first channel through EnumItems(2) and Next, then for mode-level calls the
    // channel's mode enumerator, and probes the call at its level.
    Outcome ProbeItems(TestbedDeviceCall call, IVrxDevice* item)
    {
        Outcome o = {E_FAIL, false, 0};
        IVrxEnum* items = nullptr;
        item->EnumItems(2, &items);
        if (!items) return o;
        Fetched f = NextBySlot(items);
        items->Release();
        if (call == TestbedDeviceCallNextItem) {
            if (f.item) f.item->Release();
            return NextOutcome(f);
        }
        IVrxChannel* channel = reinterpret_cast<IVrxChannel*>(f.item);
        if (!channel) return o;
        if (call == TestbedDeviceCallChannelGetInfo) {
            VrxInfo info = {};
            o.hr = CallSlot<HRESULT>(channel, kGetInfo, &info);
            // ChannelGetInfo's effect is that the channel reports itself as an output channel.
            o.effect = info.kind == kVrxItemOutputChannel;
        } else {
            void* modes = reinterpret_cast<void*>(1);
            o.hr = CallSlot<HRESULT>(channel, kEnumModes, &modes);
            o.effect = modes != nullptr;
            EXPECT_NE(modes, reinterpret_cast<void*>(1));
            // NextMode and GetFormat need the first mode, so Next is made on the modes enumerator;
            // EnumModes stops at the enumerator.
            if (modes && call != TestbedDeviceCallEnumModes) {
                f = NextBySlot(static_cast<IVrxEnum*>(modes));
                // The Next outcome replaces `o`; for GetFormat its status and effect are then
                // overwritten by GetFormat's, while `fetched` stays from Next.
                o = NextOutcome(f);
                if (call == TestbedDeviceCallGetFormat && f.item) {
                    void* format = reinterpret_cast<void*>(1);
                    o.hr = CallSlot<HRESULT>(f.item, kGetFormat, &format);
                    o.effect = format != nullptr;
                    if (o.effect) static_cast<IUnknown*>(format)->Release();
                }
                if (f.item) f.item->Release();
            }
            // The enumerator is released only if the call replaced the marker with a real object.
            if (modes && modes != reinterpret_cast<void*>(1)) static_cast<IUnknown*>(modes)->Release();
        }
        channel->Release();
        return o;
    }

    // The output-control calls, each after those that come before it in a frame.
    Outcome ProbeControl(TestbedDeviceCall call, IVrxDevice* item)
    {
        Outcome o = {E_FAIL, false, 0};
        IVrxOutputControl* control = ControlOf(item);
        IVrxMode* mode = ModeAt(item, 0, 0);
        if (!control || !mode) return o;
        // The count before the call lets a submit's effect be measured as exactly one new
        // snapshot.
        const int snapshots = device_.SnapshotCount();
        IVrxImage* video = nullptr;
        IVrxBuffer* aux = nullptr;
        // Every control call other than Attach needs an attached mode, so mode 0 is attached
        // first; Attach itself is probed by slot.
        if (call != TestbedDeviceCallAttach) control->Attach(0, mode, 0);
        switch (call) {
        case TestbedDeviceCallAttach:
            o.hr = CallSlot<HRESULT>(control, kAttach, 0ul, mode, 0ul);
            o.effect = device_.OutputState().attachedMode == 0;
            break;
        case TestbedDeviceCallDetach:
            o.hr = CallSlot<HRESULT>(control, kDetach, 0ul);
            o.effect = device_.OutputState().attachedMode == -1;
            break;
        case TestbedDeviceCallRun:
            o.hr = CallSlot<HRESULT>(control, kRun, 1);
            o.effect = device_.OutputState().running == 1;
            break;
        case TestbedDeviceCallUpdate:
            o.hr = CallSlot<HRESULT>(control, kUpdate, 0ul, 0ul);
            o.effect = device_.OutputState().updates == 1;
            break;
        case TestbedDeviceCallSetHold:
            o.hr = CallSlot<HRESULT>(control, kSetHold, 1);
            o.effect = device_.OutputState().hold == 1;
            break;
        case TestbedDeviceCallGetVideoBuffer:
            video = reinterpret_cast<IVrxImage*>(1);
            o.hr = CallSlot<HRESULT>(control, kGetVideoBuffer, &video, 0ul, 0ul);
            o.effect = video != nullptr;
            break;
        case TestbedDeviceCallSubmitVideoBuffer:
            // A buffer is handed out first because a submit with nothing handed out returns
            // E_UNEXPECTED.
            control->GetVideoBuffer(&video, 0, 0);
            o.hr = CallSlot<HRESULT>(control, kSubmitVideoBuffer, 0ul);
            o.effect = device_.SnapshotCount() == snapshots + 1;
            break;
        case TestbedDeviceCallGetAuxBuffer:
            aux = reinterpret_cast<IVrxBuffer*>(1);
            o.hr = CallSlot<HRESULT>(control, kGetAuxBuffer, &aux, 0ul, 0ul);
            o.effect = aux != nullptr;
            break;
        case TestbedDeviceCallSubmitAuxBuffer:
            control->GetAuxBuffer(&aux, 0, 0);
            o.hr = CallSlot<HRESULT>(control, kSubmitAuxBuffer, 0ul);
            o.effect = device_.SnapshotCount() == snapshots + 1;
            break;
        default:
            ADD_FAILURE() << "no probe for call " << call;
        }
        // For probes that never touch `video` or `aux`, they stay null: the marker check passes
        // and nothing is released.
        ReleaseHandedOut(video);
        ReleaseHandedOut(aux);
        mode->Release();
        control->Release();
        return o;
    }
};

// Calls that hand out an object; only these take the NullObject action in the table.
bool HandsOutObject(int call)
{
    switch (call) {
    case TestbedDeviceCallCreateEnum: case TestbedDeviceCallCreateEnum2:
    case TestbedDeviceCallNextDevice: case TestbedDeviceCallNextItem: case TestbedDeviceCallNextMode:
    case TestbedDeviceCallEnumItems: case TestbedDeviceCallGetDevice:
    case TestbedDeviceCallQueryIdentity: case TestbedDeviceCallEnumModes:
    case TestbedDeviceCallGetFormat: case TestbedDeviceCallQueryOutputControl:
    case TestbedDeviceCallGetVideoBuffer: case TestbedDeviceCallGetAuxBuffer:
        return true;
    default:
        return false;
    }
}

// Calls that create an object; the Warn action is skipped for these.
bool Creates(int call)
{
    return call == TestbedDeviceCallCreateEnum || call == TestbedDeviceCallCreateEnum2 ||
           call == TestbedDeviceCallQueryIdentity || call == TestbedDeviceCallQueryOutputControl;
}

// Next calls; only these take FetchNothing, and only their fetched count is compared.
bool IsNext(int call)
{
    return call == TestbedDeviceCallNextDevice || call == TestbedDeviceCallNextItem ||
           call == TestbedDeviceCallNextMode;
}

TEST_F(KnobTest, WithoutKnobsEveryCallHasItsEffect)
{
    // Call ids are walked as integers from 0 to TestbedDeviceCallCount, so every call in that
    // range must have a probe.
    for (int call = 0; call < TestbedDeviceCallCount; ++call) {
        const Outcome o = Probe(static_cast<TestbedDeviceCall>(call));
        EXPECT_EQ(o.hr, S_OK) << "call " << call;
        EXPECT_TRUE(o.effect) << "call " << call;
    }
}

TEST_F(KnobTest, EachActionOnEachCall)
{
    // A failure status of the test's own, passed to the knob and expected back unchanged.
    const HRESULT kStatus = static_cast<HRESULT>(0x8004A001);
    for (int call = 0; call < TestbedDeviceCallCount; ++call) {
        // Each row: the knob's action and status, whether it applies to this call, and the status,
        // effect and fetched count the probe must then report.
        const struct {
            TestbedDeviceAction action;
            HRESULT status;
            bool applies;
            HRESULT hr;
            bool effect;
            ULONG fetched;
        } cases[] = {
            {TestbedDeviceActionFail, kStatus, true, kStatus, false, 0},
            {TestbedDeviceActionFail, kVrxWarningVideoAndAux, true, kVrxWarningVideoAndAux, false, 0},
            {TestbedDeviceActionWarn, kVrxWarningVideoOnly, !Creates(call), kVrxWarningVideoOnly, true,
             1},
            {TestbedDeviceActionNullObject, S_OK, HandsOutObject(call), S_OK, false, 1},
            {TestbedDeviceActionFetchNothing, S_OK, IsNext(call), S_FALSE, false, 0},
        };
        for (const auto& c : cases) {
            if (!c.applies) continue;
            // Knobs are cleared before each row, so only one knob is active during a probe.
            device_.ClearKnobs();
            ASSERT_GE(device_.AddKnob(TestbedDeviceKnobFor(static_cast<TestbedDeviceCall>(call),
                                                           c.action, c.status)),
                      0);
            const Outcome o = Probe(static_cast<TestbedDeviceCall>(call));
            EXPECT_EQ(o.hr, c.hr) << "call " << call << " action " << c.action;
            EXPECT_EQ(o.effect, c.effect) << "call " << call << " action " << c.action;
            if (IsNext(call)) {
                EXPECT_EQ(o.fetched, c.fetched) << "call " << call;
            }
        }
    }
}

// Once, the Nth call, from the Nth until cleared: every matching call counts.
TEST_F(KnobTest, KnobsActOnTheChosenCallsOnly)
{
    IVrxDevice* device = DeviceAt(0);
    ASSERT_NE(device, nullptr);
    IVrxOutputControl* control = ControlOf(device);
    ASSERT_NE(control, nullptr);
    const struct {
        int first;
        int count;
        // Going by these rows, `first` counts Run calls from 1 with 0 acting as 1, a count of 0
        // fails one call, and -1 fails every call from `first` on; for example, {2, 2} fails the
        // second and third runs.
        const char* pattern;  // result of seven Run calls: . success, x failure
    } cases[] = {{0, 0, "x......"}, {3, 1, "..x...."}, {2, 2, ".xx...."}, {4, -1, "...xxxx"}};
    for (const auto& c : cases) {
        device_.ClearKnobs();
        TestbedDeviceKnob knob = TestbedDeviceKnobFor(TestbedDeviceCallRun, TestbedDeviceActionFail);
        knob.first = c.first;
        knob.count = c.count;
        device_.AddKnob(knob);
        std::string seen;
        // Seven runs are enough to show every pattern, including the unbounded one.
        for (int i = 0; i < 7; ++i) seen += SUCCEEDED(control->Run(1)) ? '.' : 'x';
        EXPECT_EQ(seen, c.pattern) << c.first << " " << c.count;
    }
    device_.ClearKnobs();
    // With the knobs cleared, Run succeeds again.
    EXPECT_EQ(control->Run(1), S_OK);
    control->Release();
    device->Release();
}

TEST_F(KnobTest, TargetsPickTheDeviceItemAndMode)
{
    // A second device, with one item of kind 2 and two modes, makes device, item and mode targets
    // tell the two devices and two modes apart.
    device_.AddDevice(GUID{7, 0, 0, {}});
    device_.AddItem(1, 2);
    device_.AddMode(1, 0, TestbedFormat(640, 480, kYuy2, 16));
    device_.AddMode(1, 0, TestbedFormat(800, 600, kYuy2, 16));
    TestbedDeviceKnob knob = TestbedDeviceKnobFor(TestbedDeviceCallGetFormat, TestbedDeviceActionFail);
    // This knob fails GetFormat only on the second device's second mode; the loop at the end
    // expects E_FAIL only there.
    knob.device = 1;
    knob.mode = 1;
    device_.AddKnob(knob);
    knob = TestbedDeviceKnobFor(TestbedDeviceCallDeviceGetInfo, TestbedDeviceActionFail);
    // Only the first device's GetInfo fails; the second succeeds.
    knob.device = 0;
    device_.AddKnob(knob);
    knob = TestbedDeviceKnobFor(TestbedDeviceCallNextDevice, TestbedDeviceActionFail);
    knob.device = 2;  // one past the last: the end of the list fails
    device_.AddKnob(knob);

    IVrxEnum* devices = CreateDevices();
    ASSERT_NE(devices, nullptr);
    std::vector<IVrxDevice*> items;
    Fetched f;
    while ((f = NextBySlot(devices)).item) items.push_back(reinterpret_cast<IVrxDevice*>(f.item));
    EXPECT_EQ(f.hr, E_FAIL);
    devices->Release();
    ASSERT_EQ(items.size(), 2u);
    VrxInfo info = {};
    EXPECT_EQ(items[0]->GetInfo(&info), E_FAIL);
    EXPECT_EQ(items[1]->GetInfo(&info), S_OK);
    for (int d = 0; d < 2; ++d) {
        for (int m = 0; m < 2; ++m) {
            IVrxMode* mode = ModeAt(items[d], 0, m);
            ASSERT_NE(mode, nullptr);
            IVrxFormat* format = nullptr;
            EXPECT_EQ(mode->GetFormat(&format), d == 1 && m == 1 ? E_FAIL : S_OK) << d << m;
            if (format) format->Release();
            mode->Release();
        }
    }
    ReleaseAll(items);
}

// A device without IVrxIdentity, and a world without devices.
TEST_F(KnobTest, WorldOptionsThatFailCalls)
{
    // In an empty world, the first Next finds nothing and returns S_FALSE.
    device_.EmptyWorld();
    IVrxEnum* devices = CreateDevices();
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(NextBySlot(devices).hr, S_FALSE);
    devices->Release();

    // The second AddDevice argument, false, gives the device no IVrxIdentity.
    device_.AddDevice(GUID{1, 0, 0, {}}, false);
    IVrxDevice* device = DeviceAt(0);
    ASSERT_NE(device, nullptr);
    // The garbage marker checks that a refused QueryInterface clears the out pointer to null, as
    // COM requires.
    IVrxIdentity* identity = reinterpret_cast<IVrxIdentity*>(1);
    EXPECT_EQ(device->QueryInterface(IID_IVrxIdentity, reinterpret_cast<void**>(&identity)),
              E_NOINTERFACE);
    EXPECT_EQ(identity, nullptr);
    device->Release();
}

}  // namespace
