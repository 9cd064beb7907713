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

// All that waiting for a mutex and releasing it need, and all that every
// user (the World SID) is granted.
constexpr DWORD kMutexAccess = SYNCHRONIZE;

// Made by whichever process comes first, with a descriptor that grants every
// user that access; the others open it asking for no more.
HANDLE OpenOrCreateMutex(const char* name)
{
    if (HANDLE mutex = OpenMutexA(kMutexAccess, FALSE, name)) return mutex;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
        return nullptr;
    DWORD aclWords[64];
    PACL acl = reinterpret_cast<PACL>(aclWords);
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};
    HANDLE mutex = nullptr;
    if (InitializeAcl(acl, sizeof aclWords, ACL_REVISION) &&
        AddAccessAllowedAce(acl, ACL_REVISION, kMutexAccess, everyone) &&
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
        SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE)) {
        mutex = CreateMutexA(&attributes, FALSE, name);
    }
    FreeSid(everyone);
    // Made by another process meanwhile: CreateMutexA asked it for all access.
    if (!mutex) mutex = OpenMutexA(kMutexAccess, FALSE, name);
    return mutex;
}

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
    char name[96];
    if (!RenderLockMutexName(path.data(), name, sizeof name)) return nullptr;
    return OpenOrCreateMutex(name);
}

// Made when the library loads and kept until the process ends: the mutex lives
// as long as any process shares the byte, so a holder's end always leaves it
// abandoned to the others, also to those that had not asked for the lock yet.
const HANDLE g_holderMutex = CreateHolderMutex();

// Whether the current holder in this process owns the mutex too; written and
// read only by that holder.
bool g_holdingMutex;

bool TryTake(volatile char* lock, char value)
{
    char expected = 0;
    return __atomic_compare_exchange_n(lock, &expected, value, false, __ATOMIC_SEQ_CST,
                                       __ATOMIC_SEQ_CST);
}

}  // namespace

bool RenderLockMutexName(const wchar_t* path, char* name, size_t size)
{
    // Named after the file itself rather than the spelling of its path, so
    // that every process sharing the byte shares the mutex too, however it
    // reached the file (another drive letter, a hard link, other case). Two
    // copies of one build in two folders, and the three builds, are
    // different files: different bytes, different names.
    HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known) return false;
    const int length = snprintf(name, size, "Global\\QuorvexVideoOut.RenderLock.%08lX%08lX%08lX",
                                static_cast<unsigned long>(info.dwVolumeSerialNumber),
                                static_cast<unsigned long>(info.nFileIndexHigh),
                                static_cast<unsigned long>(info.nFileIndexLow));
    return length > 0 && static_cast<size_t>(length) < size;
}

int SpinLockAcquire(volatile char* lock, char value)
{
    while (!TryTake(lock, value)) Sleep(0);
    return 1;
}

void SpinLockRelease(volatile char* lock) { __atomic_store_n(lock, 0, __ATOMIC_RELEASE); }

int LockRender()
{
    // Every holder that owns the mutex took it first and gives it back last.
    // Inheriting it abandoned means its last owner ended inside the lock, or
    // while it looked at a byte held by a process without the mutex: only a
    // byte marked as held under the mutex is freed then.
    if (g_holderMutex) {
        for (;;) {
            const DWORD wait = WaitForSingleObject(g_holderMutex, INFINITE);
            if (wait == WAIT_ABANDONED) {
                char dead = kRenderLockHeld;
                __atomic_compare_exchange_n(&g_renderLock, &dead, 0, false, __ATOMIC_SEQ_CST,
                                            __ATOMIC_SEQ_CST);
            } else if (wait != WAIT_OBJECT_0) {
                break;
            }
            if (TryTake(&g_renderLock, kRenderLockHeld)) {
                g_holdingMutex = true;
                return 1;
            }
            // Held by a process without the mutex (or set from outside). Never
            // wait for the byte while owning the mutex: ending here would
            // abandon it as if this process had held the byte.
            ReleaseMutex(g_holderMutex);
            Sleep(0);
        }
    }
    SpinLockAcquire(&g_renderLock, kRenderLockHeldAlone);
    g_holdingMutex = false;
    return 1;
}

void UnlockRender()
{
    const bool holdingMutex = g_holdingMutex;
    g_holdingMutex = false;
    SpinLockRelease(&g_renderLock);
    if (holdingMutex) ReleaseMutex(g_holderMutex);
}
