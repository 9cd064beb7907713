// Module-wide bookkeeping of the testbed device: one lock over the world,
// knobs, log and snapshots; live-object counts; the call log.
#pragma once

#include <windows.h>

#include "testbed_device_control.h"

// The one lock of the library (recursive). Never held while a call waits on
// a hold knob.
class DeviceLock {
public:
    DeviceLock();
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

void DeviceObjectCreated(TestbedDeviceKind kind);
void DeviceObjectDestroyed(TestbedDeviceKind kind);
LONG DeviceLiveCount(int kind);

void DeviceServerLock(bool lock);
LONG DeviceServerLocks();

// Appends a line; its index, or -1 when the log is full.
int DeviceLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DeviceLogClear();

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" into a buffer of 39 characters.
const char* DeviceGuidText(REFGUID guid, char (&text)[39]);

// A placeholder slot was called: logged, E_NOTIMPL.
HRESULT DeviceUnusedSlot(const char* iface, int slot, const char* object);

// IUnknown's bookkeeping: an atomic count that starts at one for the creator,
// and the object counted as live (by kind) while it exists.
template <TestbedDeviceKind Kind>
class DeviceRefCount {
public:
    DeviceRefCount() { DeviceObjectCreated(Kind); }
    ~DeviceRefCount() { DeviceObjectDestroyed(Kind); }
    DeviceRefCount(const DeviceRefCount&) = delete;
    DeviceRefCount& operator=(const DeviceRefCount&) = delete;

    ULONG AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG Release() { return static_cast<ULONG>(InterlockedDecrement(&m_refs)); }
    LONG Current() const { return m_refs; }

private:
    LONG m_refs = 1;
};

// The end of every QueryInterface that finds an interface on the object itself.
inline HRESULT DeviceAnswerQuery(IUnknown* found, void** out)
{
    if (!out) return E_POINTER;
    *out = found;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}

#define DEVICE_UNUSED_SLOT(iface, n) \
    HRESULT STDMETHODCALLTYPE Unused##n() override { return DeviceUnusedSlot(iface, n, Name()); }
