/*
 * Calls the installed hook, or reports E_POINTER when none is installed.
 */
#include "loader/call_hook.h"

namespace {
VrxHookFn s_hook = nullptr;
}

HRESULT CallHook()
{
    if (!s_hook) return E_POINTER;
    s_hook();
    return S_OK;
}
