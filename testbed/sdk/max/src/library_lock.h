// The lock of one testbed host library: made on first use and never freed,
// so that records made while the process exits still find it. Each library
// that includes this has a lock of its own.
#pragma once

#include <windows.h>

inline CRITICAL_SECTION* LibraryLock()
{
    static CRITICAL_SECTION* section = [] {
        auto* s = new CRITICAL_SECTION;
        InitializeCriticalSection(s);
        return s;
    }();
    return section;
}
