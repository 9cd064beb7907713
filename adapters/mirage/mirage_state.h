// The Mirage plug-in's process-wide state.
//
// Every frame operation (sequence start, work, finish, the output switch)
// runs under the engine's frame guard and finds g_hal there: the guard keeps
// the host-window teardown, which deletes the HAL, from running in the middle
// of one, and keeps the message thread from replacing the frame image that a
// render thread is converting. g_adapterLock nests inside the guard.
#pragma once

#include <windows.h>

#include "mirage_hal.h"

extern CMirageHal* g_hal;           // NULL until the first PI_Open
extern CRITICAL_SECTION g_adapterLock;  // exists while g_hal does
extern int g_paramWindow;           // the parameter window's handle, 0 while closed
extern int g_fixAspect;             // preference "FixAspect"
extern int g_forceFit;              // preference "ForceFit", check box "Maximize"
extern int g_outputEnabled;         // check box "Enable Video Output"

// The converter's placement for every frame: fill, fit to aspect or centre.
DWORD ScalingMode();

// The release callback registered with the host-window watch: deletes the
// lock and the HAL after the watch closed it.
void DeleteHalCallback(int arg);
