// Foundation.dll of the testbed's Maya: MObject and the testbed log.
#include "live_objects.h"
#include "maya/MObject.h"
#include "msvc_module.h"
#include "testbed_maya_control.h"

#ifndef TESTBED_MAYA_API_VERSION
#error "TESTBED_MAYA_API_VERSION names the library set's API version"
#endif

namespace {

// A fixed log: nothing is allocated on behalf of another module.
constexpr int kLogCapacity = 1024;
// Each entry keeps at most 159 characters; the last byte is always its terminator.
constexpr int kLogLineSize = 160;

struct Log {
    Log() { InitializeCriticalSection(&lock); }
    MsvcCriticalSection lock;
    char lines[kLogCapacity][kLogLineSize];
    int count = 0;
};

Log g_log;
// Addresses of the MObjects alive in this library; the constructors add them and the destructor
// removes them, so a second destruction counts as a fault.
LiveObjects g_objects;

}  // namespace

MObject::MObject() : ptr_(nullptr), id_(0) { g_objects.Add(this); }

// The copy registers its own address, so the copy made in a callee's argument area is tracked and
// its destruction matches.
MObject::MObject(const MObject& other) : ptr_(other.ptr_), id_(other.id_) { g_objects.Add(this); }

MObject::~MObject() { g_objects.Remove(this); }

// Assignment registers nothing, because the target's address is already alive.
MObject& MObject::operator=(const MObject& other)
{
    ptr_ = other.ptr_;
    id_ = other.id_;
    return *this;
}

extern "C" {

__declspec(dllexport) const char* TestbedMayaApiVersion(void) { return TESTBED_MAYA_API_VERSION; }

__declspec(dllexport) void TestbedMayaLog(const char* line)
{
    MsvcLock hold(g_log.lock);
    // Once 1024 lines are held, later lines are dropped until the log is cleared.
    if (g_log.count == kLogCapacity) return;
    char* entry = g_log.lines[g_log.count++];
    strncpy(entry, line, kLogLineSize - 1);
    entry[kLogLineSize - 1] = '\0';
}

__declspec(dllexport) int TestbedMayaLogCount(void)
{
    MsvcLock hold(g_log.lock);
    return g_log.count;
}

__declspec(dllexport) int TestbedMayaLogEntry(int index, char* buffer, int size)
{
    MsvcLock hold(g_log.lock);
    // For example, size 1 gives an empty string and returns 0.
    if (index < 0 || index >= g_log.count || !buffer || size <= 0) return -1;
    strncpy(buffer, g_log.lines[index], static_cast<size_t>(size) - 1);
    buffer[size - 1] = '\0';
    return static_cast<int>(strlen(buffer));
}

__declspec(dllexport) void TestbedMayaLogClear(void)
{
    MsvcLock hold(g_log.lock);
    // Only the count resets; later lines overwrite the old text.
    g_log.count = 0;
}

__declspec(dllexport) int TestbedMayaObjectAlive(const void* object) { return g_objects.Alive(object); }

__declspec(dllexport) int TestbedMayaObjectFaults(void) { return g_objects.Faults(); }

}  // extern "C"
