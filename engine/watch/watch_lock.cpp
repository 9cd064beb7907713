#include "watch/watch_lock.h"

namespace {

struct WatchLock {
    CRITICAL_SECTION section;
    WatchLock() { InitializeCriticalSection(&section); }
};

// Touched at load so the lock exists before a second thread can race to it.
const bool kWatchLockReady = (TheWatchLock(), true);

}  // namespace

CRITICAL_SECTION& TheWatchLock()
{
    static WatchLock* lock = new WatchLock;
    return lock->section;
}
