#include "render_lock.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

// Alone in its section: initialised data, readable, writable, shared, one
// byte aligned to one byte, so that the section is exactly that byte (the
// compiler's own section attribute pads it to four).
asm(R"(
    .section .shared, "dws0"
    .globl _g_renderLock
_g_renderLock:
    .byte 0
    .text
)");

namespace {

// "QuorvexVideoOut.RenderLock.<64-bit hash of the upper-cased file path>".
// Two copies of one build in two folders, and the three builds, get three
// different names, as they get different bytes.
HANDLE CreateHolderMutex()
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(const_cast<char*>(&g_renderLock)), &module))
        return nullptr;
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return nullptr;
    CharUpperBuffW(path.data(), length);
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (DWORD i = 0; i < length; ++i) {
        hash ^= static_cast<uint16_t>(path[i]);
        hash *= 1099511628211ull;
    }
    char name[64];
    snprintf(name, sizeof name, "QuorvexVideoOut.RenderLock.%08lX%08lX",
             static_cast<unsigned long>(hash >> 32), static_cast<unsigned long>(hash));
    return CreateMutexA(nullptr, FALSE, name);
}

// Made once per process on first use; kept until the process ends.
HANDLE HolderMutex()
{
    static const HANDLE mutex = CreateHolderMutex();
    return mutex;
}

}  // namespace

int SpinLockAcquire(volatile char* lock)
{
    while (__atomic_exchange_n(lock, 1, __ATOMIC_SEQ_CST) != 0) Sleep(0);
    return 1;
}

void SpinLockRelease(volatile char* lock) { __atomic_store_n(lock, 0, __ATOMIC_RELEASE); }

int LockRender()
{
    // Every holder of the byte owns the mutex first. Inheriting it abandoned
    // means its last owner ended inside the lock: the byte it left is ours to
    // free. Without the mutex the byte alone still excludes.
    if (HANDLE mutex = HolderMutex()) {
        if (WaitForSingleObject(mutex, INFINITE) == WAIT_ABANDONED) SpinLockRelease(&g_renderLock);
    }
    return SpinLockAcquire(&g_renderLock);
}

void UnlockRender()
{
    SpinLockRelease(&g_renderLock);
    if (HANDLE mutex = HolderMutex()) ReleaseMutex(mutex);
}
