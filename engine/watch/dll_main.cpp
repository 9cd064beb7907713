// The library entry of every deliverable: the runtime's static objects exist
// already; at process attach the host-window watch starts.
#include <windows.h>

#include "watch/host_window_watch.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        CHostWindowWatch::Init(module);
        CHostWindowWatch::Hook();
    }
    return TRUE;
}
