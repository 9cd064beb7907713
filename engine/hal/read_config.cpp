// The user's device restrictions, read afresh at every configure.
#include <cstring>

#include "hal/hal.h"

namespace {

const char kConfigKey[] = "Software\\Quorvex\\Framewell\\Config";

// A value of exactly `size` bytes or fewer fills `out`; a larger one fails and
// leaves `out` as it was (the registry may leave the buffer undefined then).
bool QueryValue(HKEY key, const char* name, void* out, DWORD size)
{
    BYTE buffer[16];
    DWORD bytes = size;
    if (RegQueryValueExA(key, name, nullptr, nullptr, buffer, &bytes) != ERROR_SUCCESS) return false;
    std::memcpy(out, buffer, bytes);
    return true;
}

}  // namespace

int CHal::ReadConfig(GUID* board, uint32_t* frequencyMask, uint32_t* sizeMask,
                     uint32_t* aspectMask)
{
    if (!board || !frequencyMask || !sizeMask || !aspectMask) return 0;
    *board = GUID{};
    *frequencyMask = 0xFFFFFFFF;
    *sizeMask = 0xFFFFFFFF;
    *aspectMask = 0xFFFFFFFF;

    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kConfigKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    int found = 0;
    if (QueryValue(key, "Board", board, sizeof *board)) found |= 0x1;
    if (QueryValue(key, "Frequency", frequencyMask, sizeof *frequencyMask)) found |= 0x2;
    if (QueryValue(key, "Size", sizeMask, sizeof *sizeMask)) found |= 0x4;
    if (QueryValue(key, "Aspect", aspectMask, sizeof *aspectMask)) found |= 0x8;
    RegCloseKey(key);
    return found;
}
