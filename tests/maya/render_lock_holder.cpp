// render_lock_holder.exe PROBE READY RELEASE TRYING: loads the render-lock
// probe library PROBE, sets the named event TRYING, takes the lock, sets the
// named event READY, waits for the named event RELEASE (a test may end the
// process instead), unlocks.
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 5) return 2;
    HMODULE probe = LoadLibraryA(argv[1]);
    if (!probe) return 3;
    auto lock = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(probe, "ProbeLockRender")));
    auto unlock = reinterpret_cast<void (*)()>(reinterpret_cast<void*>(GetProcAddress(probe, "ProbeUnlockRender")));
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, argv[2]);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, argv[3]);
    HANDLE trying = CreateEventA(nullptr, TRUE, FALSE, argv[4]);
    SetEvent(trying);
    lock();
    SetEvent(ready);
    WaitForSingleObject(release, INFINITE);
    unlock();
    return 0;
}
