/*
 * Holds the Maya HAL pointer and lock; the callback frees both.
 */
#include "maya_hal.h"

CMayaHal* g_hal = nullptr;
CRITICAL_SECTION g_adapterLock;

void DeleteHalCallback(int)
{
    if (!g_hal) return;
    DeleteCriticalSection(&g_adapterLock);
    delete g_hal;
    g_hal = nullptr;
}
