// A critical section for a host's own bookkeeping, and a guard that holds it
// for a scope.
#pragma once

#include <windows.h>

class SectionLock {
public:
    SectionLock() { InitializeCriticalSection(&section_); }
    ~SectionLock() { DeleteCriticalSection(&section_); }
    SectionLock(const SectionLock&) = delete;
    SectionLock& operator=(const SectionLock&) = delete;

    void Enter() { EnterCriticalSection(&section_); }
    void Leave() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class SectionHold {
public:
    explicit SectionHold(SectionLock& lock) : lock_(lock) { lock_.Enter(); }
    ~SectionHold() { lock_.Leave(); }
    SectionHold(const SectionHold&) = delete;
    SectionHold& operator=(const SectionHold&) = delete;

private:
    SectionLock& lock_;
};
