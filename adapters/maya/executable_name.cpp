#include "executable_name.h"

bool IsMayaExecutablePath(const char* path, DWORD length)
{
    static const char kName[] = "maya.exe";
    DWORD start = length;  // no backslash: an empty name
    for (DWORD i = 0; i < length; ++i)
        if (path[i] == '\\') start = i + 1;
    if (length - start != sizeof kName - 1) return false;
    for (DWORD i = 0; i < sizeof kName - 1; ++i) {
        char c = path[start + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kName[i]) return false;
    }
    return true;
}

bool IsMayaExecutable()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A cut path may come back without its terminator; its name is not the
    // executable's.
    if (length == 0 || length >= MAX_PATH) return false;
    return IsMayaExecutablePath(path, length);
}
