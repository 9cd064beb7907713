/*
 * Keeps the module-wide test controls behind one slim reader/writer lock: per-kind live-object
 * counts and server locks (both kept with interlocked operations), a table of injected failures
 * per call, options for new images and for failing out pointers, and a fixed call log with a
 * geometry column. Engine objects report to it through the Testbed* functions, while the extern
 * "C" exports let a test choose failures, set options, reset state and read the log back. Readers
 * of the log see the stored lines and then one extra line that counts dropped lines, so the count
 * and entry exports index the log the same way.
 */
#include "testbed_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

LONG g_live[TestbedKindCount];
LONG g_serverLocks;

SRWLOCK g_lock = SRWLOCK_INIT;

// One call's injected failure: `skip` successes come first, then `remaining` calls return
// `status`; a `remaining` of 0 means nothing is armed.
struct Failure {
    int skip;       // calls that still succeed first
    int remaining;  // < 0: every call
    HRESULT status;
};
// Indexed by TestbedCall and zero-initialized, so every call starts with no failure armed.
Failure g_failures[TestbedCallCount];
bool g_garbageOnFailure;
bool g_keyPlanes;
int g_newImageExtraPitch;
// -1 means new pictures are left zero, as TestbedReset restores; any other value is a byte from 0
// to 255.
int g_newImageFill = -1;

// A fixed log: nothing is allocated on behalf of the caller's module.
constexpr int kLogCapacity = 4096;
constexpr int kLogLineSize = 192;
constexpr int kGeometrySize = 96;
// Each line and its geometry share one index; ClearLog only resets the count, so old text stays
// until it is overwritten.
char g_log[kLogCapacity][kLogLineSize];
char g_geometry[kLogCapacity][kGeometrySize];
int g_logCount;
long g_logDropped;  // lines that found the log full

// Copies all 192 bytes of the caller's line buffer, so `line` must be that long, as the buffers in
// TestbedLog and TestbedLogWith are; a NULL geometry is stored as an empty string. Once 4096 lines
// are held, later lines only raise the dropped count.
void AppendLine(const char* line, const char* geometry)
{
    AcquireSRWLockExclusive(&g_lock);
    if (g_logCount < kLogCapacity) {
        memcpy(g_log[g_logCount], line, kLogLineSize);
        snprintf(g_geometry[g_logCount], kGeometrySize, "%s", geometry ? geometry : "");
        ++g_logCount;
    } else {
        ++g_logDropped;
    }
    ReleaseSRWLockExclusive(&g_lock);
}

// Callers must hold g_lock exclusively.
void ClearLog()
{
    g_logCount = 0;
    g_logDropped = 0;
}

// Entry `index` of the log as readers see it: the stored lines, then one
// line telling how many were dropped.
const char* LogLine(int index, char (&dropped)[kLogLineSize])
{
    if (index >= 0 && index < g_logCount) return g_log[index];
    // Example: with 4096 lines stored and 10 dropped, index 4096 yields "LogFull 10 lines
    // dropped", and index 4097 yields NULL.
    if (index == g_logCount && g_logDropped > 0) {
        snprintf(dropped, sizeof dropped, "LogFull %ld lines dropped", g_logDropped);
        return dropped;
    }
    return nullptr;
}

}  // namespace

void TestbedObjectCreated(TestbedKind kind) { InterlockedIncrement(&g_live[kind]); }

void TestbedObjectDestroyed(TestbedKind kind) { InterlockedDecrement(&g_live[kind]); }

// A kind outside 0 to TestbedKindCount - 1, such as -1, returns the sum over every kind.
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

// Skips count down before any failure is given. Example: TestbedFailAfter(call, 2, 1, E_FAIL) lets
// calls one and two succeed and fails the third with E_FAIL; later calls succeed because remaining
// has reached 0. A negative remaining fails every call after the skips.
HRESULT TestbedTakeFailure(TestbedCall call)
{
    AcquireSRWLockExclusive(&g_lock);
    HRESULT result = S_OK;
    Failure& f = g_failures[call];
    if (f.remaining != 0) {
        if (f.skip > 0) {
            --f.skip;
        } else {
            result = f.status;
            if (f.remaining > 0) --f.remaining;
        }
    }
    ReleaseSRWLockExclusive(&g_lock);
    return result;
}

HRESULT TestbedFailOut(void** out, HRESULT status)
{
    if (out) *out = g_garbageOnFailure ? kTestbedGarbage : nullptr;
    return status;
}

bool TestbedKeyPlanesWanted() { return g_keyPlanes; }

void TestbedNewImageLayout(int* extraPitch, int* pixelFill)
{
    *extraPitch = g_newImageExtraPitch;
    *pixelFill = g_newImageFill;
}

void TestbedLog(const char* format, ...)
{
    char line[kLogLineSize];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Longer text is cut by vsnprintf to 191 characters plus the terminator.
    AppendLine(line, nullptr);
}

void TestbedLogWith(const char* geometry, const char* format, ...)
{
    char line[kLogLineSize];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    AppendLine(line, geometry);
}

const char* FormatGuid(REFGUID g, char (&text)[39])
{
    // The 38 characters plus the terminator exactly fill the 39-byte buffer.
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
    // Out-of-range call numbers are ignored; a count of 0 disarms the call and a negative count
    // fails every call from then on.
    if (call < 0 || call >= TestbedCallCount) return;
    AcquireSRWLockExclusive(&g_lock);
    g_failures[call] = Failure{0, count, status};
    ReleaseSRWLockExclusive(&g_lock);
}

void TestbedFailAfter(int call, int skip, int count, HRESULT status)
{
    if (call < 0 || call >= TestbedCallCount) return;
    AcquireSRWLockExclusive(&g_lock);
    // A negative skip is stored as 0.
    g_failures[call] = Failure{skip > 0 ? skip : 0, count, status};
    ReleaseSRWLockExclusive(&g_lock);
}

void TestbedSetGarbageOnFailure(int on) { g_garbageOnFailure = on != 0; }

void TestbedSetKeyPlanes(int on) { g_keyPlanes = on != 0; }

extern "C" void TestbedSetNewImageLayout(int extraPitch, int pixelFill)
{
    // Extra pitch is rounded up to a multiple of 4 (5 becomes 8, 4 stays 4), and a value of 0 or
    // less means none. The fill keeps only its low byte (0x1AB becomes 0xAB), and any negative
    // value is stored as -1.
    g_newImageExtraPitch = extraPitch > 0 ? (extraPitch + 3) & ~3 : 0;
    g_newImageFill = pixelFill >= 0 ? pixelFill & 0xFF : -1;
}

void TestbedCallLogClear()
{
    AcquireSRWLockExclusive(&g_lock);
    ClearLog();
    ReleaseSRWLockExclusive(&g_lock);
}

// Live-object counts and server locks are left as they are; only the failures, the options and the
// log go back to their starting values.
void TestbedReset()
{
    AcquireSRWLockExclusive(&g_lock);
    for (Failure& f : g_failures) f = Failure{0, 0, S_OK};
    g_garbageOnFailure = false;
    g_keyPlanes = false;
    g_newImageExtraPitch = 0;
    g_newImageFill = -1;
    ClearLog();
    ReleaseSRWLockExclusive(&g_lock);
}

int TestbedCallLogCount()
{
    AcquireSRWLockShared(&g_lock);
    // One extra entry for the dropped-lines line when any line was dropped.
    int n = g_logCount + (g_logDropped > 0 ? 1 : 0);
    ReleaseSRWLockShared(&g_lock);
    return n;
}

// Returns the entry's full length, or -1 past the end. The buffer gets at most size - 1 characters
// plus a terminator, so a call with a NULL buffer or size 0 tells the caller to supply length + 1
// bytes.
int TestbedCallLogEntry(int index, char* buffer, int size)
{
    int length = -1;
    char dropped[kLogLineSize];
    AcquireSRWLockShared(&g_lock);
    if (const char* line = LogLine(index, dropped)) {
        length = static_cast<int>(strlen(line));
        if (buffer && size > 0) snprintf(buffer, static_cast<size_t>(size), "%s", line);
    }
    ReleaseSRWLockShared(&g_lock);
    return length;
}

int TestbedCallLogGeometry(int index, char* buffer, int size)
{
    int length = -1;
    AcquireSRWLockShared(&g_lock);
    if (index >= 0 && index < g_logCount) {
        length = static_cast<int>(strlen(g_geometry[index]));
        if (buffer && size > 0) snprintf(buffer, static_cast<size_t>(size), "%s", g_geometry[index]);
    } else if (index == g_logCount && g_logDropped > 0) {
        length = 0;
        if (buffer && size > 0) buffer[0] = '\0';
    }
    ReleaseSRWLockShared(&g_lock);
    return length;
}

}  // extern "C"
