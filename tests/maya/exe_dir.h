// The folder of this test's executable, where its helper files sit.
#pragma once

#include <windows.h>

#include <string>

inline std::string ExeDir()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.find_last_of('\\'));
}
