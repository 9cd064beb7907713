/*
 * Makes the process's single HAL on demand and hands it to the host-window watch, whose release
 * callback deletes it.
 */
#include "video_out_hal.h"

#include <new>

#include "hal/hal_convert.h"
#include "video_out.h"
#include "watch/host_window_watch.h"

CHalConvert* g_hal = nullptr;

HRESULT CVideoOut::CreateHal()
{
    // A repeated call keeps the existing HAL.
    if (g_hal) return S_OK;
    g_hal = new (std::nothrow) CHalConvert;
    if (!g_hal) return E_FAIL;
    g_hostWindowWatch.SetReleaseCallback(DeleteHalCallback, 0);
    g_hostWindowWatch.SetHal(g_hal);
    g_hal->SetConvert(static_cast<CConvert*>(g_hal));
    return S_OK;
}

void DeleteHalCallback(int)
{
    if (!g_hal) return;
    delete g_hal;
    g_hal = nullptr;
}
