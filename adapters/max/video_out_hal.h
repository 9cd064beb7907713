// The process's one HAL: made by the first open for output (CVideoOut::CreateHal),
// deleted when the host window is destroyed.
#pragma once

class CHalConvert;

// NULL until CVideoOut::CreateHal succeeds and again after DeleteHalCallback.
extern CHalConvert* g_hal;

// The host-window watch's release callback: deletes the HAL, leaving g_hal NULL.
void DeleteHalCallback(int argument);
