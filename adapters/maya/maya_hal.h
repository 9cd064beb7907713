// The Maya plug-in's HAL: one per process, created by the first
// initializePlugin and deleted only by the host-window watch's release
// callback when the host window is destroyed, so unloading and reloading the
// plug-in keeps the device open.
#pragma once

#include <windows.h>

#include "hal/hal_convert.h"

class CMayaHal : public CHalConvert {
public:
    CMayaHal() = default;
    ~CMayaHal() override = default;
};

// NULL until CSneekRender::CreateHal succeeds, NULL again after the release
// callback. Read and written only under a CFrameGuard.
extern CMayaHal* g_hal;
// Made with the HAL and deleted with it.
extern CRITICAL_SECTION g_adapterLock;

// The watch's release callback (registered with argument 0, not read):
// deletes g_adapterLock and the HAL, and clears g_hal. The watch calls it
// holding a CFrameGuard, after closing the HAL.
void DeleteHalCallback(int argument);
