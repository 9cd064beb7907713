// The core engine's interfaces are used by slot number only. A slot that the
// plug-ins never call is declared as a placeholder so that every later slot
// keeps its number; nobody may call a placeholder (its real arguments are
// unknown, and __stdcall callees pop their own).
#pragma once

#include <windows.h>

#define VRX_UNUSED_SLOT(n) virtual HRESULT STDMETHODCALLTYPE Unused##n() = 0
