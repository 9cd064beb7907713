// The lock of one testbed host library: made when the library loads (its
// static constructors run then) and never freed, so that records made while
// the process exits still find it. Each library that includes this has a
// lock of its own.
#pragma once

#include "msvc_module.h"

class LibraryLockSection {
public:
    LibraryLockSection() { InitializeCriticalSection(&section); }
    MsvcCriticalSection section;
};

inline LibraryLockSection g_libraryLock;

inline MsvcCriticalSection& LibraryLock() { return g_libraryLock.section; }
