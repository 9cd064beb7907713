#include "render_lock.h"

#include <windows.h>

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

// "QuorvexVideoOut.RenderLock.<volume serial><file index>": named after the
// plug-in file itself rather than the spelling of its path, so that every
// process sharing the byte shares the mutex too, however it reached the file
// (another drive letter, a hard link, other case). Two copies of one build in
// two folders, and the three builds, are different files: different bytes,
// different names.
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
    HANDLE file = CreateFileW(path.data(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known) return nullptr;
    char name[64];
    snprintf(name, sizeof name, "QuorvexVideoOut.RenderLock.%08lX%08lX%08lX",
             static_cast<unsigned long>(info.dwVolumeSerialNumber),
             static_cast<unsigned long>(info.nFileIndexHigh),
             static_cast<unsigned long>(info.nFileIndexLow));
    return CreateMutexA(nullptr, FALSE, name);
}

// Made when the library loads and kept until the process ends: the mutex lives
// as long as any process shares the byte, so a holder's end always leaves it
// abandoned to the others, also to those that had not asked for the lock yet.
const HANDLE g_holderMutex = CreateHolderMutex();

HANDLE HolderMutex() { return g_holderMutex; }

}  // namespace

int SpinLockAcquire(volatile char* lock)
{
    while (__atomic_exchange_n(lock, 1, __ATOMIC_SEQ_CST) != 0) Sleep(0);
    return 1;
}

void SpinLockRelease(volatile char* lock) { __atomic_store_n(lock, 0, __ATOMIC_RELEASE); }

int LockRender()
{
    // Every holder of the byte owns the mutex too, taken first and given back
    // last. Inheriting it abandoned means its last owner ended inside the
    // lock: the byte it left is ours. Without the mutex the byte alone still
    // excludes.
    HANDLE mutex = HolderMutex();
    if (!mutex) return SpinLockAcquire(&g_renderLock);
    for (;;) {
        const DWORD wait = WaitForSingleObject(mutex, INFINITE);
        if (wait == WAIT_ABANDONED) SpinLockRelease(&g_renderLock);
        else if (wait != WAIT_OBJECT_0) return SpinLockAcquire(&g_renderLock);
        if (__atomic_exchange_n(&g_renderLock, 1, __ATOMIC_SEQ_CST) == 0) return 1;
        // Held by a process that has no share in the mutex. Never wait for the
        // byte while owning the mutex: ending here would abandon it as if this
        // process had held the byte, and the next owner would free a byte that
        // a live process holds.
        ReleaseMutex(mutex);
        Sleep(0);
    }
}

void UnlockRender()
{
    SpinLockRelease(&g_renderLock);
    if (HANDLE mutex = HolderMutex()) ReleaseMutex(mutex);
}
