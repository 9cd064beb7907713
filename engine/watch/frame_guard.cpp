#include "watch/frame_guard.h"

#include <windows.h>

namespace {

// Made by the runtime's static initialisation, before the library's entry
// point runs; deliberately never deleted, so a frame or a teardown on any
// thread finds it valid for as long as the library is loaded.
struct FrameLock {
    CRITICAL_SECTION section;
    FrameLock() { InitializeCriticalSection(&section); }
};

FrameLock& TheFrameLock()
{
    static FrameLock* lock = new FrameLock;
    return *lock;
}

// Touch it at load so the lock exists before any second thread can race to it.
const bool kFrameLockReady = (TheFrameLock(), true);

}  // namespace

CFrameGuard::CFrameGuard() { EnterCriticalSection(&TheFrameLock().section); }

CFrameGuard::~CFrameGuard() { LeaveCriticalSection(&TheFrameLock().section); }
