// Window helpers of the host's core library (core.dll).
#pragma once

#include <windows.h>

#include "max_api.h"

MAX_CORE_API void CenterWindow(HWND child, HWND parent);
