// State shared by every HAL of the process: the HAL lock, the COM
// initialisation of the thread that made the first HAL, and the DV codec
// library, which stays loaded while any HAL lives. The first HAL creates it,
// the last one's Close releases it.
#pragma once

#include <windows.h>

extern volatile LONG g_halRefCount;
// Recursive: Blank inside Stop inside Configure on one thread never blocks.
extern CRITICAL_SECTION g_halLock;
// "QDVSOFTH.dll", else "QDVSOFT.dll", else NULL.
extern HMODULE g_dvCodecModule;
// Looked up and kept; nothing calls them.
extern FARPROC g_softCodecDecodeDV;
extern FARPROC g_softCodecEncodeDV;

// Takes a hold; 1 when both DV codec entry points are known.
int AcquireHalGlobals();
// Gives a hold back; 1 when it was the last and the state was released.
int ReleaseHalGlobals();

// Holds g_halLock for a scope.
class CHalLock {
public:
    CHalLock() { EnterCriticalSection(&g_halLock); }
    ~CHalLock() { LeaveCriticalSection(&g_halLock); }
    CHalLock(const CHalLock&) = delete;
    CHalLock& operator=(const CHalLock&) = delete;
};
