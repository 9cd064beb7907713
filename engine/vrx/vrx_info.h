// The information record that devices, device items and their items fill in:
// five 32-bit words. Word 1 means one thing on a device and another on an
// item of a device.
#pragma once

#include <windows.h>

struct VrxInfo {
    DWORD reserved0;
    union {
        const GUID* id;  // device or device item: points to the 16-byte device id
        DWORD kind;      // item of a device: its kind (kVrxItemOutputChannel)
    };
    DWORD reserved2;
    DWORD reserved3;
    DWORD reserved4;
};
static_assert(sizeof(VrxInfo) == 20, "the record is five 32-bit words");

// The item kind of an output channel.
inline constexpr DWORD kVrxItemOutputChannel = 2;
