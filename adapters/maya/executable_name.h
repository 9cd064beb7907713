// Whether this process runs the host's own executable: the file name after
// the last backslash of the executable's path, A to Z lowered, must be
// exactly "maya.exe". Asked anew for every image.
#pragma once

#include <windows.h>

// A path of `length` bytes (not necessarily terminated). No backslash gives
// an empty name, which fails.
bool IsMayaExecutablePath(const char* path, DWORD length);

// The running process's executable. A path that does not fit in MAX_PATH
// bytes comes back cut and fails.
bool IsMayaExecutable();
