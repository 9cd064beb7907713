/*
 * Makes the process's single HAL once, hooks it to the host-window watch, and lends it out only
 * while unclosed.
 */
#include "combustion_hal.h"

#include <new>

#include "hal/hal_convert.h"
#include "watch/host_window_watch.h"

CHalConvert* g_hal = nullptr;

int CreateHal()
{
    // An existing HAL counts as success.
    if (g_hal) return 1;
    g_hal = new (std::nothrow) CHalConvert;
    if (!g_hal) return 0;
    g_hostWindowWatch.SetReleaseCallback(nullptr, 0);
    g_hostWindowWatch.SetHal(g_hal);
    g_hal->SetConvert(static_cast<CConvert*>(g_hal));
    return 1;
}

CHalConvert* UsableHal()
{
    if (!g_hal || g_hal->closed()) return nullptr;
    return g_hal;
}
