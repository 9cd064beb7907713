// Window helpers of the host's core library (core.dll).
#pragma once

#include "max_types.h"

// Centres `child` over `parent` (over the work area when there is none).
MAX_CORE_API BOOL CenterWindow(HWND child, HWND parent);
