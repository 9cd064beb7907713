#include "hal/hal_globals.h"

#include <objbase.h>

volatile LONG g_halRefCount = 0;
CRITICAL_SECTION g_halLock;
HMODULE g_dvCodecModule = nullptr;
FARPROC g_softCodecDecodeDV = nullptr;
FARPROC g_softCodecEncodeDV = nullptr;

namespace {

// COM is given back only where it was taken: on the thread whose
// CoInitialize succeeded. A thread that the host put in another apartment
// (RPC_E_CHANGED_MODE) keeps its COM as the host set it up.
bool g_comInitialized = false;
DWORD g_comThread = 0;

}  // namespace

int AcquireHalGlobals()
{
    if (InterlockedIncrement(&g_halRefCount) == 1) {
        InitializeCriticalSection(&g_halLock);
        g_comInitialized = SUCCEEDED(CoInitialize(nullptr));
        g_comThread = GetCurrentThreadId();
        g_dvCodecModule = LoadLibraryA("QDVSOFTH.dll");
        if (!g_dvCodecModule) g_dvCodecModule = LoadLibraryA("QDVSOFT.dll");
        if (!g_dvCodecModule) return 0;
        g_softCodecDecodeDV = GetProcAddress(g_dvCodecModule, "SoftCodecDecodeDV");
        g_softCodecEncodeDV = GetProcAddress(g_dvCodecModule, "SoftCodecEncodeDV");
    }
    return g_softCodecDecodeDV && g_softCodecEncodeDV ? 1 : 0;
}

int ReleaseHalGlobals()
{
    if (InterlockedDecrement(&g_halRefCount) != 0) return 0;
    if (g_dvCodecModule) FreeLibrary(g_dvCodecModule);
    g_dvCodecModule = nullptr;
    g_softCodecDecodeDV = nullptr;
    g_softCodecEncodeDV = nullptr;
    DeleteCriticalSection(&g_halLock);
    CoFreeUnusedLibraries();
    if (g_comInitialized && g_comThread == GetCurrentThreadId()) CoUninitialize();
    g_comInitialized = false;
    return 1;
}
