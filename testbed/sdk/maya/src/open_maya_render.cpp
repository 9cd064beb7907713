// OpenMayaRender.dll of the testbed's Maya: the render-callback base class
// and the host's list of registered callbacks.
#include "live_objects.h"
#include "maya/MRenderCallback.h"
#include "msvc_module.h"
#include "testbed_maya_control.h"

extern "C" __declspec(dllimport) void TestbedMayaLog(const char* line);

namespace {

// Capacity of the registration list; once 16 distinct callbacks are registered, further ones are
// dropped without notice.
constexpr int kMaxCallbacks = 16;

// The constructor sets up the critical section, and g_callbacks is a global, so the lock exists
// before any export can take it.
struct Callbacks {
    Callbacks() { InitializeCriticalSection(&lock); }
    MsvcCriticalSection lock;
    MRenderCallback* list[kMaxCallbacks] = {};
    int count = 0;
};

Callbacks g_callbacks;
// Tracks constructed, not yet destroyed callbacks, so TestbedMayaCallbackIntact can check an
// address before reading through it.
LiveObjects g_liveCallbacks;

// The data word every constructed callback carries.
const char kInternalData[] = "testbed render callback";

// Addresses as eight lower-case hex digits, as the g++ side's %p prints them.
void LogCallback(const char* what, const void* callback)
{
    char line[96];
    // The address is cut to 32 bits, so 0x1234 prints as 00001234.
    _snprintf(line, sizeof line, "%s %08x", what,
              static_cast<unsigned>(reinterpret_cast<uintptr_t>(callback)));
    line[sizeof line - 1] = '\0';
    TestbedMayaLog(line);
}

}  // namespace

// TestbedMayaCallbackIntact compares this pointer with kInternalData, not the text it points to.
MRenderCallback::MRenderCallback() : internalData_(kInternalData)
{
    g_liveCallbacks.Add(this);
    LogCallback("MRenderCallback", this);
}

MRenderCallback::~MRenderCallback()
{
    g_liveCallbacks.Remove(this);
    LogCallback("~MRenderCallback", this);
}

bool MRenderCallback::shadowCastCallback(const MRenderShadowData&)
{
    LogCallback("shadowCastCallback", this);
    return true;
}

// renderCallback and postProcessCallback answer true and log nothing.
bool MRenderCallback::renderCallback(const MRenderData&) { return true; }

bool MRenderCallback::postProcessCallback(const MRenderData&) { return true; }

// One entry per object: registering it again keeps its place.
void MRenderCallback::addCallback(MRenderCallback* callback, int priority)
{
    // The log line comes before the null check, so null registrations are logged too.
    char line[96];
    _snprintf(line, sizeof line, "addCallback %08x %d",
              static_cast<unsigned>(reinterpret_cast<uintptr_t>(callback)), priority);
    line[sizeof line - 1] = '\0';
    TestbedMayaLog(line);
    // priority is only logged. The list keeps registration order.
    if (!callback) return;
    MsvcLock hold(g_callbacks.lock);
    for (int i = 0; i < g_callbacks.count; ++i)
        if (g_callbacks.list[i] == callback) return;
    if (g_callbacks.count < kMaxCallbacks) g_callbacks.list[g_callbacks.count++] = callback;
}

void MRenderCallback::removeCallback(MRenderCallback* callback)
{
    LogCallback("removeCallback", callback);
    MsvcLock hold(g_callbacks.lock);
    for (int i = 0; i < g_callbacks.count; ++i) {
        if (g_callbacks.list[i] != callback) continue;
        // Later entries shift down one place to keep their order: [A, B, C] without B becomes [A,
        // C] with count 2.
        for (int j = i + 1; j < g_callbacks.count; ++j) g_callbacks.list[j - 1] = g_callbacks.list[j];
        --g_callbacks.count;
        // addCallback keeps at most one entry per object, so the first match is the only one.
        return;
    }
}

extern "C" {

__declspec(dllexport) int TestbedMayaCallbackCount(void)
{
    MsvcLock hold(g_callbacks.lock);
    return g_callbacks.count;
}

__declspec(dllexport) void* TestbedMayaCallbackAt(int index)
{
    MsvcLock hold(g_callbacks.lock);
    // An index outside 0..count-1 yields null.
    return index >= 0 && index < g_callbacks.count ? g_callbacks.list[index] : nullptr;
}

__declspec(dllexport) int TestbedMayaCallbackIntact(const void* callback)
{
    // A dead or unknown address is rejected before it is read. A live one counts as intact only if
    // its data word still points at kInternalData.
    if (!g_liveCallbacks.Alive(callback)) return 0;
    return static_cast<const MRenderCallback*>(callback)->testbedInternalData() == kInternalData;
}

__declspec(dllexport) int TestbedMayaCallbackFaults(void) { return g_liveCallbacks.Faults(); }

}  // extern "C"
