/*
 * Keeps a process-wide list of fault knobs and decides, for each device call, what the testbed
 * device should do. Each knob matches one call kind and optionally a device, item and mode.
 * AddKnob validates a knob, copies it and appends it under DeviceLock with an increasing id.
 * ApplyKnobs runs at the start of each device method, counts the call on every matching knob and
 * returns the first non-hold action that fires. A hold knob pairs two manual-reset events: the
 * held call sets one and blocks on the other, so a test can wait with TestbedDeviceWaitHeld and
 * let the call go with TestbedDeviceReleaseHeld.
 */
#include "knobs.h"

#include <cstring>
#include <string>
#include <vector>

#include "device_state.h"

namespace {

// One registered knob: the caller's settings plus an id, a count of matching calls and, for hold
// knobs, the event pair. eventName owns the name, so the stored settings never point at caller
// memory.
struct Knob {
    int id;
    TestbedDeviceKnob knob;
    std::string eventName;
    int seen;
    HANDLE release;  // manual reset: set once lets every held call go
    HANDLE held;     // manual reset: set when a call starts to wait
};

// A function-local static, so the list exists before first use; every access in this file happens
// under DeviceLock.
std::vector<Knob>& Knobs()
{
    static std::vector<Knob> knobs;
    return knobs;
}
// Ids only grow and ClearKnobs does not reset this, so the id of a cleared knob is not handed out
// again.
int g_nextId;

// A negative device, item or mode in the knob matches anything, while the call kind must match
// exactly. ApplyKnobs defaults item and mode to -1, so a knob with item 2 never matches calls made
// without an item.
bool Matches(const Knob& k, TestbedDeviceCall call, int device, int item, int mode)
{
    return k.knob.call == call && (k.knob.device < 0 || k.knob.device == device) &&
           (k.knob.item < 0 || k.knob.item == item) && (k.knob.mode < 0 || k.knob.mode == mode);
}

// Counts this call on the knob; true when the knob acts on it.
bool CountAndAct(Knob& k)
{
    ++k.seen;
    // first counts from 1, and 0 or less means the first call. A count of 0 means once and a
    // negative count means forever. Example: first 3 and count 2 act on the 3rd and 4th matching
    // calls, since seen 3 and 4 are below 5.
    const int first = k.knob.first > 0 ? k.knob.first : 1;
    const int count = k.knob.count == 0 ? 1 : k.knob.count;
    return k.seen >= first && (count < 0 || k.seen < first + count);
}

// Gives a separate handle to the same event, so a waiter can use it after the lock is dropped even
// if ClearKnobs closes the knob's own handle. Returns nullptr when duplication fails.
HANDLE Duplicate(HANDLE h)
{
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return copy;
}

Knob* FindKnob(int id)
{
    for (Knob& k : Knobs())
        if (k.id == id) return &k;
    return nullptr;
}

// Indexed by TestbedDeviceCall value, because KnobCallByName returns the position as the call.
const char* const kCallNames[TestbedDeviceCallCount] = {
    "CreateEnum",     "CreateEnum2",     "NextDevice",     "NextItem",
    "NextMode",       "DeviceGetInfo",   "EnumItems",      "GetDevice",
    "QueryIdentity",  "GetId",           "ChannelGetInfo", "EnumModes",
    "GetFormat",      "QueryOutputControl", "Attach",      "Detach",
    "Run",            "Update",          "SetHold",        "GetVideoBuffer",
    "SubmitVideoBuffer", "GetAuxBuffer", "SubmitAuxBuffer"};
// Ordered from Fail to Hold, because KnobActionByName returns the position as the action and
// AddKnob accepts only that range.
const char* const kActionNames[] = {"Fail", "Warn", "NullObject", "FetchNothing", "Hold"};

}  // namespace

KnobDecision ApplyKnobs(TestbedDeviceCall call, int device, int item, int mode)
{
    std::vector<HANDLE> waits;  // pairs: release, held
    KnobDecision decision;
    {
        DeviceLock lock;
        // Every matching knob is counted even after another has decided, so each knob's count
        // stays exact; among the acting non-hold knobs, the earliest added wins.
        for (Knob& k : Knobs()) {
            if (!Matches(k, call, device, item, mode) || !CountAndAct(k)) continue;
            if (k.knob.action == TestbedDeviceActionHold) {
                waits.push_back(Duplicate(k.release));
                waits.push_back(Duplicate(k.held));
            } else if (decision.action < 0) {
                decision.action = k.knob.action;
                decision.status = k.knob.status;
            }
        }
    }
    // Waiting happens outside DeviceLock so other device calls and the test's release can go on.
    // held is set before blocking so a waiter learns the call has arrived. Several acting hold
    // knobs are waited for one after another in list order.
    for (size_t i = 0; i < waits.size(); i += 2) {
        if (waits[i + 1]) SetEvent(waits[i + 1]);
        if (waits[i]) WaitForSingleObject(waits[i], INFINITE);
        if (waits[i]) CloseHandle(waits[i]);
        if (waits[i + 1]) CloseHandle(waits[i + 1]);
    }
    return decision;
}

int AddKnob(const TestbedDeviceKnob& knob)
{
    if (knob.call < 0 || knob.call >= TestbedDeviceCallCount ||
        knob.action < TestbedDeviceActionFail || knob.action > TestbedDeviceActionHold)
        return -1;
    // COM hands no object out with a failure: a creation or query can fail, not warn.
    const bool creates = knob.call == TestbedDeviceCallCreateEnum ||
                         knob.call == TestbedDeviceCallCreateEnum2 ||
                         knob.call == TestbedDeviceCallQueryIdentity ||
                         knob.call == TestbedDeviceCallQueryOutputControl;
    if (creates && knob.action == TestbedDeviceActionWarn) return -1;
    Knob k = {};
    k.knob = knob;
    if (knob.eventName) k.eventName = knob.eventName;
    // The caller's string has been copied into eventName, so the stored settings keep no pointer
    // to it.
    k.knob.eventName = nullptr;
    if (knob.action == TestbedDeviceActionHold) {
        const bool named = !k.eventName.empty();
        // Both events are manual-reset and start unset, so once release is set every later hit of
        // this knob passes straight through. With a name, the held event takes that name with
        // .held appended, so it can be opened by name.
        k.release = CreateEventA(nullptr, TRUE, FALSE, named ? k.eventName.c_str() : nullptr);
        k.held = CreateEventA(nullptr, TRUE, FALSE,
                              named ? (k.eventName + ".held").c_str() : nullptr);
        if (!k.release || !k.held) {
            if (k.release) CloseHandle(k.release);
            if (k.held) CloseHandle(k.held);
            return -1;
        }
    }
    // The lock is taken only to assign the id and append, after the events exist.
    DeviceLock lock;
    k.id = g_nextId++;
    Knobs().push_back(k);
    return k.id;
}

void ClearKnobs()
{
    DeviceLock lock;
    for (Knob& k : Knobs()) {
        if (k.release) {
            SetEvent(k.release);  // a waiting call goes on with its own handle
            CloseHandle(k.release);
        }
        if (k.held) CloseHandle(k.held);
    }
    Knobs().clear();
}

int KnobCallByName(const char* name)
{
    for (int i = 0; i < TestbedDeviceCallCount; ++i)
        if (strcmp(kCallNames[i], name) == 0) return i;
    return -1;
}

int KnobActionByName(const char* name)
{
    for (int i = 0; i < static_cast<int>(sizeof kActionNames / sizeof kActionNames[0]); ++i)
        if (strcmp(kActionNames[i], name) == 0) return i;
    return -1;
}

extern "C" {

// A null pointer gives -1, the same result as a rejected knob.
int TestbedDeviceAddKnob(const TestbedDeviceKnob* knob) { return knob ? AddKnob(*knob) : -1; }

void TestbedDeviceClearKnobs() { ClearKnobs(); }

// Duplicates the held event under the lock and waits without it, so an unknown id or a non-hold
// knob gives FALSE at once. The result is TRUE only when a call of that knob has begun waiting
// within timeoutMs. The event stays set, so later waits return TRUE at once.
BOOL TestbedDeviceWaitHeld(int knob, DWORD timeoutMs)
{
    HANDLE held = nullptr;
    {
        DeviceLock lock;
        Knob* k = FindKnob(knob);
        if (k && k->held) held = Duplicate(k->held);
    }
    if (!held) return FALSE;
    const BOOL ok = WaitForSingleObject(held, timeoutMs) == WAIT_OBJECT_0;
    CloseHandle(held);
    return ok;
}

// Sets the release event for good, so the knob lets every current and later call through; an
// unknown id is ignored.
void TestbedDeviceReleaseHeld(int knob)
{
    DeviceLock lock;
    Knob* k = FindKnob(knob);
    if (k && k->release) SetEvent(k->release);
}

}  // extern "C"
