// A library holding the plug-in's render lock and nothing else, so that the
// lock can be taken and held across processes by the tests alone.
#include "render_lock.h"

extern "C" {

__declspec(dllexport) int ProbeLockRender(void) { return LockRender(); }
__declspec(dllexport) void ProbeUnlockRender(void) { UnlockRender(); }
__declspec(dllexport) int ProbeLockByte(void) { return g_renderLock; }

}  // extern "C"
