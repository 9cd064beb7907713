// A Windows error as a COM status.
#pragma once

#include <windows.h>

// (error & 0xFFFF) | 0x80070000; whenNoError when the error is 0 (a failed
// call that left no error behind still has to fail).
inline HRESULT StatusFromWin32Error(DWORD error, HRESULT whenNoError)
{
    if (error == 0) return whenNoError;
    return static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u);
}

inline constexpr HRESULT kStatusDllNotFound = static_cast<HRESULT>(0x80070485);  // ERROR_DLL_NOT_FOUND
inline constexpr HRESULT kStatusInvalidDll = static_cast<HRESULT>(0x80070482);   // ERROR_INVALID_DLL
