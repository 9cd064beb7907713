// Statuses of the output control that carry the failure bit yet come with a
// usable buffer.
#pragma once

#include <windows.h>

// GetVideoBuffer or GetAuxBuffer: the buffer is handed out.
inline constexpr HRESULT kVrxWarningVideoAndAux = static_cast<HRESULT>(0x87010006);
// GetVideoBuffer only: the video frame is handed out.
inline constexpr HRESULT kVrxWarningVideoOnly = static_cast<HRESULT>(0x87010007);
