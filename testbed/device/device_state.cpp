/*
 * Holds the module-wide state shared by every object: one critical section, live counters per
 * object kind, the server lock count, and a fixed call log, along with the plain-C exports that
 * tests use to read them. The counters change through interlocked operations without the lock. Log
 * lines are written and read only under DeviceLock.
 */
#include "device_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// A global constructor initializes the section when the module loads, before any object can take
// the lock. It is never deleted.
struct Lock {
    Lock() { InitializeCriticalSection(&section); }
    CRITICAL_SECTION section;
};
Lock g_lock;

// Indexed by TestbedDeviceKind, from 0 to TestbedDeviceKindCount-1.
LONG g_live[TestbedDeviceKindCount];
LONG g_serverLocks;

// A fixed log: nothing is allocated on behalf of the caller's module.
constexpr int kLogCapacity = 8192;
constexpr int kLogLineSize = 128;
// 8192 lines of 128 bytes each, one MiB, all static.
char g_log[kLogCapacity][kLogLineSize];
int g_logCount;

}  // namespace

DeviceLock::DeviceLock() { EnterCriticalSection(&g_lock.section); }

DeviceLock::~DeviceLock() { LeaveCriticalSection(&g_lock.section); }

void DeviceObjectCreated(TestbedDeviceKind kind) { InterlockedIncrement(&g_live[kind]); }

void DeviceObjectDestroyed(TestbedDeviceKind kind) { InterlockedDecrement(&g_live[kind]); }

LONG DeviceLiveCount(int kind)
{
    // Any kind out of range, such as TestbedDeviceKindAll (-1), gives the sum over every kind.
    if (kind >= 0 && kind < TestbedDeviceKindCount) return g_live[kind];
    LONG total = 0;
    for (LONG n : g_live) total += n;
    return total;
}

void DeviceServerLock(bool lock)
{
    if (lock)
        InterlockedIncrement(&g_serverLocks);
    else
        InterlockedDecrement(&g_serverLocks);
}

LONG DeviceServerLocks() { return g_serverLocks; }

int DeviceLog(const char* format, ...)
{
    char line[kLogLineSize];
    va_list args;
    va_start(args, format);
    // Formatting happens outside the lock; a longer line is cut to 127 characters plus the NUL.
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    DeviceLock lock;
    // Once the log is full, every further line is dropped with -1 until DeviceLogClear.
    if (g_logCount >= kLogCapacity) return -1;
    // The last line says the log was cut, so a test never reads a short log as whole.
    if (g_logCount == kLogCapacity - 1) {
        snprintf(g_log[g_logCount++], kLogLineSize, "Log full");
        return -1;
    }
    // Copies the whole 128-byte buffer, NUL included.
    memcpy(g_log[g_logCount], line, sizeof line);
    return g_logCount++;
}

void DeviceLogClear()
{
    DeviceLock lock;
    // Only the count is reset; the old text is overwritten as new lines arrive.
    g_logCount = 0;
}

const char* DeviceGuidText(REFGUID g, char (&text)[39])
{
    snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
             g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

HRESULT DeviceUnusedSlot(const char* iface, int slot, const char* object)
{
    DeviceLog("Unused %s %d %s", iface, slot, object);
    return E_NOTIMPL;
}

extern "C" {

LONG TestbedDeviceLiveObjects(int kind) { return DeviceLiveCount(kind); }

int TestbedDeviceCallLogCount()
{
    DeviceLock lock;
    return g_logCount;
}

int TestbedDeviceCallLogEntry(int index, char* buffer, int size)
{
    DeviceLock lock;
    if (index < 0 || index >= g_logCount) return -1;
    // With a NULL buffer or a size of 0, nothing is copied but the length is still returned, so a
    // caller can size its buffer first.
    if (buffer && size > 0) snprintf(buffer, static_cast<size_t>(size), "%s", g_log[index]);
    return static_cast<int>(strlen(g_log[index]));
}

void TestbedDeviceCallLogClear() { DeviceLogClear(); }

}  // extern "C"
