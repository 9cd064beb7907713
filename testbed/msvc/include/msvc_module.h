// What a module built by add_msvc_module (clang in MSVC mode, no C runtime
// headers) may use: fixed-width types, placement new, the few C runtime
// functions it imports from msvcrt.dll and the Win32 functions the testbed's
// host side needs, declared here because no Windows header is at hand.
#pragma once

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

inline void* operator new(size_t, void* place) noexcept { return place; }
inline void operator delete(void*, void*) noexcept {}

extern "C" {

// msvcrt.dll
void* __cdecl memcpy(void* to, const void* from, size_t size);
void* __cdecl memset(void* to, int value, size_t size);
void* __cdecl memmove(void* to, const void* from, size_t size);
int __cdecl memcmp(const void* a, const void* b, size_t size);
size_t __cdecl strlen(const char* text);
int __cdecl strcmp(const char* a, const char* b);
char* __cdecl strncpy(char* to, const char* from, size_t size);
int __cdecl _snprintf(char* buffer, size_t size, const char* format, ...);
int __cdecl _vsnprintf(char* buffer, size_t size, const char* format, va_list args);
void* __cdecl malloc(size_t size);
void __cdecl free(void* block);
intptr_t __cdecl _get_heap_handle(void);  // the heap malloc and free use

// kernel32.dll / user32.dll (only what the host side uses)
typedef void* MsvcHandle;
__declspec(dllimport) void __stdcall InitializeCriticalSection(void* section);
__declspec(dllimport) void __stdcall DeleteCriticalSection(void* section);
__declspec(dllimport) void __stdcall EnterCriticalSection(void* section);
__declspec(dllimport) void __stdcall LeaveCriticalSection(void* section);
__declspec(dllimport) void __stdcall OutputDebugStringA(const char* text);
__declspec(dllimport) unsigned long __stdcall GetCurrentThreadId(void);
__declspec(dllimport) MsvcHandle __stdcall GetModuleHandleA(const char* name);
__declspec(dllimport) void* __stdcall GetProcAddress(MsvcHandle module, const char* name);
__declspec(dllimport) long __stdcall InterlockedIncrement(volatile long* value);
__declspec(dllimport) long __stdcall InterlockedDecrement(volatile long* value);
__declspec(dllimport) int __stdcall HeapValidate(MsvcHandle heap, unsigned long flags,
                                                 const void* block);

// Appending to a file, and placing a window (the 3ds max testbed)
__declspec(dllimport) MsvcHandle __stdcall CreateFileA(const char* name, unsigned long access,
                                                       unsigned long share, void* security,
                                                       unsigned long disposition,
                                                       unsigned long attributes, MsvcHandle model);
__declspec(dllimport) int __stdcall WriteFile(MsvcHandle file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) int __stdcall CloseHandle(MsvcHandle handle);
struct MsvcRect {
    long left, top, right, bottom;
};
__declspec(dllimport) int __stdcall GetWindowRect(void* window, MsvcRect* rect);
__declspec(dllimport) int __stdcall SetWindowPos(void* window, void* after, int x, int y, int cx,
                                                 int cy, unsigned int flags);
__declspec(dllimport) int __stdcall SystemParametersInfoA(unsigned int action, unsigned int param,
                                                          void* value, unsigned int ini);

}  // extern "C"

// A CRITICAL_SECTION's storage on i686 (24 bytes), initialised by its owner.
struct MsvcCriticalSection {
    uint32_t words[6];
};

// Holds a critical section for a scope.
class MsvcLock {
public:
    explicit MsvcLock(MsvcCriticalSection& section) : section_(section)
    {
        EnterCriticalSection(&section_);
    }
    ~MsvcLock() { LeaveCriticalSection(&section_); }
    MsvcLock(const MsvcLock&) = delete;
    MsvcLock& operator=(const MsvcLock&) = delete;

private:
    MsvcCriticalSection& section_;
};
