#include "testbed_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

LONG g_live[TestbedKindCount];
LONG g_serverLocks;

SRWLOCK g_lock = SRWLOCK_INIT;

struct Failure {
    int remaining;  // < 0: every call
    HRESULT status;
};
Failure g_failures[TestbedCallCount];

// A fixed log: nothing is allocated on behalf of the caller's module.
constexpr int kLogCapacity = 4096;
constexpr int kLogLineSize = 192;
char g_log[kLogCapacity][kLogLineSize];
int g_logCount;

}  // namespace

void TestbedObjectCreated(TestbedKind kind) { InterlockedIncrement(&g_live[kind]); }

void TestbedObjectDestroyed(TestbedKind kind) { InterlockedDecrement(&g_live[kind]); }

LONG TestbedLiveCount(int kind)
{
    if (kind >= 0 && kind < TestbedKindCount) return g_live[kind];
    LONG total = 0;
    for (LONG n : g_live) total += n;
    return total;
}

void TestbedServerLock(bool lock)
{
    if (lock)
        InterlockedIncrement(&g_serverLocks);
    else
        InterlockedDecrement(&g_serverLocks);
}

LONG TestbedServerLocks() { return g_serverLocks; }

HRESULT TestbedTakeFailure(TestbedCall call)
{
    AcquireSRWLockExclusive(&g_lock);
    HRESULT result = S_OK;
    Failure& f = g_failures[call];
    if (f.remaining != 0) {
        result = f.status;
        if (f.remaining > 0) --f.remaining;
    }
    ReleaseSRWLockExclusive(&g_lock);
    return result;
}

void TestbedLog(const char* format, ...)
{
    char line[kLogLineSize];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    AcquireSRWLockExclusive(&g_lock);
    if (g_logCount < kLogCapacity) memcpy(g_log[g_logCount++], line, sizeof line);
    ReleaseSRWLockExclusive(&g_lock);
}

const char* FormatGuid(REFGUID g, char (&text)[39])
{
    snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
             g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

HRESULT TestbedUnusedSlot(const char* iface, int slot)
{
    TestbedLog("Unused %s %d", iface, slot);
    return E_NOTIMPL;
}

// The control exports.
extern "C" {

LONG TestbedLiveObjects(int kind) { return TestbedLiveCount(kind); }

void TestbedFailNext(int call, int count, HRESULT status)
{
    if (call < 0 || call >= TestbedCallCount) return;
    AcquireSRWLockExclusive(&g_lock);
    g_failures[call] = Failure{count, status};
    ReleaseSRWLockExclusive(&g_lock);
}

void TestbedCallLogClear()
{
    AcquireSRWLockExclusive(&g_lock);
    g_logCount = 0;
    ReleaseSRWLockExclusive(&g_lock);
}

void TestbedReset()
{
    AcquireSRWLockExclusive(&g_lock);
    for (Failure& f : g_failures) f = Failure{0, S_OK};
    g_logCount = 0;
    ReleaseSRWLockExclusive(&g_lock);
}

int TestbedCallLogCount()
{
    AcquireSRWLockShared(&g_lock);
    int n = g_logCount;
    ReleaseSRWLockShared(&g_lock);
    return n;
}

int TestbedCallLogEntry(int index, char* buffer, int size)
{
    int length = -1;
    AcquireSRWLockShared(&g_lock);
    if (index >= 0 && index < g_logCount) {
        length = static_cast<int>(strlen(g_log[index]));
        if (buffer && size > 0) snprintf(buffer, static_cast<size_t>(size), "%s", g_log[index]);
    }
    ReleaseSRWLockShared(&g_lock);
    return length;
}

}  // extern "C"
