// FourCC codes as 32-bit values in memory order, and the black YUY2 pair.
#pragma once

#include <windows.h>

inline constexpr DWORD kFourccArgb = 0x42475241;  // "ARGB"
inline constexpr DWORD kFourccBgra = 0x41524742;  // "BGRA"
inline constexpr DWORD kFourccAbgr = 0x52474241;  // "ABGR"
inline constexpr DWORD kFourccYuy2 = 0x32595559;  // "YUY2"

// Two black YUY2 pixels (bytes 10 80 10 80), used to fill and to pad.
inline constexpr DWORD kYuy2Black = 0x80108010;
