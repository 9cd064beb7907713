// OpenMayaRender.dll of the testbed's Maya: the render-callback base class
// and the host's list of registered callbacks.
#include <windows.h>

#include <cstdio>
#include <new>

#include "maya/MRenderCallback.h"
#include "testbed_maya_control.h"

extern "C" __declspec(dllimport) void TestbedMayaLog(const char* line);

namespace {

constexpr int kMaxCallbacks = 16;
MRenderCallback* g_callbacks[kMaxCallbacks];
int g_callbackCount;
SRWLOCK g_callbackLock = SRWLOCK_INIT;

void LogCallback(const char* what, const void* callback)
{
    char line[96];
    snprintf(line, sizeof line, "%s %p", what, callback);
    TestbedMayaLog(line);
}

}  // namespace

MRenderCallback::MRenderCallback() { LogCallback("MRenderCallback", this); }

MRenderCallback::~MRenderCallback() { LogCallback("~MRenderCallback", this); }

void* MRenderCallback::deletingDestructor(unsigned int flags)
{
    this->~MRenderCallback();
    if (flags & 1) ::operator delete(this);
    return this;
}

bool MRenderCallback::shadowCastCallback(const MRenderShadowData&)
{
    LogCallback("shadowCastCallback", this);
    return true;
}

bool MRenderCallback::renderCallback(const MRenderData&) { return true; }

bool MRenderCallback::postProcessCallback(const MRenderData&) { return true; }

// One entry per object: registering it again keeps its place.
MStatus MRenderCallback::addCallback(MRenderCallback* callback, unsigned int priority)
{
    char line[96];
    snprintf(line, sizeof line, "addCallback %p %u", static_cast<void*>(callback), priority);
    TestbedMayaLog(line);
    if (!callback) return MStatus(MStatus::kInvalidParameter);
    AcquireSRWLockExclusive(&g_callbackLock);
    bool known = false;
    for (int i = 0; i < g_callbackCount; ++i) known = known || g_callbacks[i] == callback;
    const bool added = known || g_callbackCount < kMaxCallbacks;
    if (!known && added) g_callbacks[g_callbackCount++] = callback;
    ReleaseSRWLockExclusive(&g_callbackLock);
    return MStatus(added ? MStatus::kSuccess : MStatus::kFailure);
}

MStatus MRenderCallback::removeCallback(MRenderCallback* callback)
{
    LogCallback("removeCallback", callback);
    AcquireSRWLockExclusive(&g_callbackLock);
    bool found = false;
    for (int i = 0; i < g_callbackCount; ++i) {
        if (g_callbacks[i] != callback) continue;
        for (int j = i + 1; j < g_callbackCount; ++j) g_callbacks[j - 1] = g_callbacks[j];
        --g_callbackCount;
        found = true;
        break;
    }
    ReleaseSRWLockExclusive(&g_callbackLock);
    return MStatus(found ? MStatus::kSuccess : MStatus::kFailure);
}

extern "C" {

__declspec(dllexport) int TestbedMayaCallbackCount(void)
{
    AcquireSRWLockShared(&g_callbackLock);
    const int n = g_callbackCount;
    ReleaseSRWLockShared(&g_callbackLock);
    return n;
}

__declspec(dllexport) void* TestbedMayaCallbackAt(int index)
{
    AcquireSRWLockShared(&g_callbackLock);
    void* callback = index >= 0 && index < g_callbackCount ? g_callbacks[index] : nullptr;
    ReleaseSRWLockShared(&g_callbackLock);
    return callback;
}

}  // extern "C"
