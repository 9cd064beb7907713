/*
 * Holds the plug-in's process-wide globals and their starting values. It derives the converter's
 * scaling flags from the two placement preferences and deletes the HAL when the host-window watch
 * calls back.
 */
#include "mirage_state.h"

CMirageHal* g_hal = nullptr;
CRITICAL_SECTION g_adapterLock;
int g_paramWindow = 0;
int g_fixAspect = 1;
int g_forceFit = 0;
int g_outputEnabled = 1;

namespace {
constexpr DWORD kScaleCenter = 0x10;
constexpr DWORD kScaleFixAspect = 0x20;
constexpr DWORD kScaleForceFit = 0x30;
}  // namespace

DWORD ScalingMode()
{
    // Force-fit wins, so with both preferences set the result is kScaleForceFit.
    if (g_forceFit) return kScaleForceFit;
    return g_fixAspect ? kScaleFixAspect : kScaleCenter;
}

void DeleteHalCallback(int /*arg*/)
{
    // The null check means a second callback neither deletes the lock twice nor deletes a missing
    // HAL.
    if (!g_hal) return;
    DeleteCriticalSection(&g_adapterLock);
    delete g_hal;
    g_hal = nullptr;
}
