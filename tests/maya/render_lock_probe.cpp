// A library holding the plug-in's render lock and nothing else, so that the
// lock can be taken and held across processes by the tests alone.
#include "render_lock.h"

extern "C" {

__declspec(dllexport) int ProbeLockRender(void) { return LockRender(); }
__declspec(dllexport) void ProbeUnlockRender(void) { UnlockRender(); }
__declspec(dllexport) int ProbeLockByte(void) { return g_renderLock; }
// The holder mutex's name for the file at `path` (1), or 0.
__declspec(dllexport) int ProbeMutexName(const wchar_t* path, char* name, int size)
{
    return RenderLockMutexName(path, name, static_cast<size_t>(size));
}

}  // extern "C"
