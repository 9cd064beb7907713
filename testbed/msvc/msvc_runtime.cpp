// The start-up and the little runtime of a module built in MSVC mode without
// a C runtime library: static constructors at load, static destructors at
// unload (in reverse), operator new/delete on msvcrt's heap, and the symbols
// MSVC-mode code refers to.
#include "msvc_module.h"

extern "C" {

// Emitted whenever floating point is used.
int _fltused = 0;

// A pure virtual function called through a half-built or half-destroyed object.
void __cdecl _purecall(void)
{
    OutputDebugStringA("msvc module: pure virtual function called\n");
    __builtin_trap();
}

}  // extern "C"

void* operator new(size_t size) { return malloc(size ? size : 1); }
void* operator new[](size_t size) { return malloc(size ? size : 1); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, size_t) noexcept { free(block); }
void operator delete[](void* block, size_t) noexcept { free(block); }

namespace {

using Initializer = void(__cdecl*)(void);

// The compiler puts the address of each static constructor in .CRT$XCU; the
// linker sorts the .CRT$XC* sections by name, so these two bracket them.
#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) const Initializer g_initializersBegin = nullptr;
__declspec(allocate(".CRT$XCZ")) const Initializer g_initializersEnd = nullptr;

// Static destructors, registered through atexit as their objects are built.
constexpr int kMaxExitFunctions = 64;
Initializer g_exitFunctions[kMaxExitFunctions];
int g_exitCount;

void RunInitializers()
{
    for (const Initializer* entry = &g_initializersBegin + 1; entry < &g_initializersEnd; ++entry) {
        if (*entry) (*entry)();
    }
}

void RunExitFunctions()
{
    while (g_exitCount > 0) g_exitFunctions[--g_exitCount]();
}

}  // namespace

extern "C" int __cdecl atexit(Initializer function)
{
    if (g_exitCount == kMaxExitFunctions) return -1;
    g_exitFunctions[g_exitCount++] = function;
    return 0;
}

#ifdef MSVC_MODULE_DLL

// The module's own entry, when it has one.
extern "C" int __stdcall MsvcModuleMain(void* instance, unsigned long reason);
#pragma comment(linker, "/alternatename:_MsvcModuleMain@8=_MsvcModuleMainNone@8")
extern "C" int __stdcall MsvcModuleMainNone(void*, unsigned long) { return 1; }

extern "C" int __stdcall _DllMainCRTStartup(void* instance, unsigned long reason, void*)
{
    constexpr unsigned long kProcessAttach = 1;
    constexpr unsigned long kProcessDetach = 0;
    if (reason == kProcessAttach) RunInitializers();
    const int result = MsvcModuleMain(instance, reason);
    if (reason == kProcessDetach) RunExitFunctions();
    return result;
}

#else

extern "C" int __cdecl main(void);
extern "C" __declspec(dllimport) void __stdcall ExitProcess(unsigned int code);

extern "C" void __cdecl mainCRTStartup(void)
{
    RunInitializers();
    const int code = main();
    RunExitFunctions();
    ExitProcess(static_cast<unsigned int>(code));
}

#endif
