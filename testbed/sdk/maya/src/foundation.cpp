// Foundation.dll of the testbed's Maya: MObject and the testbed log.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "maya/MObject.h"
#include "testbed_maya_control.h"

#ifndef TESTBED_MAYA_API_VERSION
#error "TESTBED_MAYA_API_VERSION names the library set's API version"
#endif

namespace {

// A fixed log: nothing is allocated on behalf of another module.
constexpr int kLogCapacity = 1024;
constexpr int kLogLineSize = 160;
char g_log[kLogCapacity][kLogLineSize];
int g_logCount;
SRWLOCK g_logLock = SRWLOCK_INIT;

}  // namespace

MObject::MObject() : ptr_(nullptr), id_(0) {}
MObject::MObject(const MObject& other) : ptr_(other.ptr_), id_(other.id_) {}
MObject::~MObject() {}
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
    AcquireSRWLockExclusive(&g_logLock);
    if (g_logCount < kLogCapacity) {
        lstrcpynA(g_log[g_logCount], line, kLogLineSize);
        ++g_logCount;
    }
    ReleaseSRWLockExclusive(&g_logLock);
}

__declspec(dllexport) int TestbedMayaLogCount(void)
{
    AcquireSRWLockShared(&g_logLock);
    const int n = g_logCount;
    ReleaseSRWLockShared(&g_logLock);
    return n;
}

__declspec(dllexport) int TestbedMayaLogEntry(int index, char* buffer, int size)
{
    int length = -1;
    AcquireSRWLockShared(&g_logLock);
    if (index >= 0 && index < g_logCount && buffer && size > 0) {
        lstrcpynA(buffer, g_log[index], size);
        length = lstrlenA(buffer);
    }
    ReleaseSRWLockShared(&g_logLock);
    return length;
}

__declspec(dllexport) void TestbedMayaLogClear(void)
{
    AcquireSRWLockExclusive(&g_logLock);
    g_logCount = 0;
    ReleaseSRWLockExclusive(&g_logLock);
}

}  // extern "C"
