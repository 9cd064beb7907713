// The host-window watch's own lock. Made by the runtime's static
// initialisation (or at first use) and never deleted, so an adapter's thread
// finds it valid for as long as the library is loaded, also after the host
// window has gone. Taken inside the frame guard, never around it.
#pragma once

#include <windows.h>

CRITICAL_SECTION& TheWatchLock();
