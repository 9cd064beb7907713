// The one HAL of the process, shared by every frame-buffer object. Made by
// the first Initialize and never deleted: combustion registers no release
// callback, so after the host window goes the HAL stays behind, closed.
#pragma once

class CHalConvert;

extern CHalConvert* g_hal;

// 1 when a HAL exists afterwards, 0 when it could not be made.
int CreateHal();

// The HAL when it can be driven: NULL before the first Initialize, when its
// creation failed, and once the host window's teardown has closed it.
// Call it, and use what it returns, only while holding a CFrameGuard.
CHalConvert* UsableHal();
