// Module-wide state of the testbed core engine: live-object counts, chosen
// failures and the call log. Safe to use from any thread.
#pragma once

#include <windows.h>

#include "testbed_control.h"

void TestbedObjectCreated(TestbedKind kind);
void TestbedObjectDestroyed(TestbedKind kind);
LONG TestbedLiveCount(int kind);

void TestbedServerLock(bool lock);
LONG TestbedServerLocks();

// S_OK, or the status of a failure chosen for this call (used up as it is taken).
HRESULT TestbedTakeFailure(TestbedCall call);

// When the chosen failure option asks for it, garbage into a failing call's
// out pointer (else NULL); returns status.
HRESULT TestbedFailOut(void** out, HRESULT status);
template <class T>
HRESULT TestbedFailOut(T** out, HRESULT status)
{
    return TestbedFailOut(reinterpret_cast<void**>(out), status);
}

// Whether IVrxCore::CreateImage gives "YUY2" images a key plane.
bool TestbedKeyPlanesWanted();
// What IVrxCore::CreateImage adds to each line's pitch (bytes) and fills
// each new picture's pixels with (-1: zero).
void TestbedNewImageLayout(int* extraPitch, int* pixelFill);

void TestbedLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A log line with its geometry beside it (geometry may be NULL).
void TestbedLogWith(const char* geometry, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" into a buffer of 39 characters.
const char* FormatGuid(REFGUID guid, char (&text)[39]);

// A placeholder slot was called: logged, E_NOTIMPL.
HRESULT TestbedUnusedSlot(const char* iface, int slot);

// Counts one object of a kind for as long as it lives.
template <TestbedKind Kind>
class LiveObject {
public:
    LiveObject() { TestbedObjectCreated(Kind); }
    ~LiveObject() { TestbedObjectDestroyed(Kind); }
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;
};

#define TESTBED_UNUSED_SLOT(iface, n) \
    HRESULT STDMETHODCALLTYPE Unused##n() override { return TestbedUnusedSlot(iface, n); }
