// The process-wide hook that a worker calls when a conversion job raises an
// exception. Nothing installs one.
#pragma once

#include <windows.h>

typedef void (*VrxHookFn)();

// Calls the hook and returns S_OK when one is installed, else E_POINTER.
HRESULT CallHook();
