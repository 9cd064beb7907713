// A module built in MSVC mode that exercises the MSVC-mode equipment itself:
// its runtime (static objects built at load and destroyed at unload) and the
// checked call, against callees whose stack handling is known.
#include "msvc_invoke.h"

namespace {

int g_builtObjects;
int* g_destroyedCounter;

struct StaticObject {
    StaticObject() { ++g_builtObjects; }
    ~StaticObject()
    {
        if (g_destroyedCounter) ++*g_destroyedCounter;
    }
};
StaticObject g_static;

// Member functions as MSVC compiles them: thiscall, the callee pops.
class Adder {
public:
    virtual int AddTwo(int a, int b) { return base_ + a + b; }
    virtual int Base() { return base_; }
    int base_ = 100;
};

int __cdecl Subtract(int a, int b) { return a - b; }

}  // namespace

// Callees that break their convention.
extern "C" void ThiscallPopsNothing(void);  // two arguments, returns with a plain ret
extern "C" void CdeclPopsFour(void);        // one argument, returns with ret 4
asm(R"(
    .text
_ThiscallPopsNothing:
    movl %ecx, %eax
    ret
_CdeclPopsFour:
    movl 4(%esp), %eax
    ret $4
)");

extern "C" {

__declspec(dllexport) int ProbeBuiltObjects(void) { return g_builtObjects; }

__declspec(dllexport) void ProbeCountDestroyed(int* counter) { g_destroyedCounter = counter; }

// One row per case: the result word and the stack error the checked call saw.
struct ProbeRow {
    uint32_t eax;
    int32_t stackError;
};

__declspec(dllexport) int ProbeCheckedCalls(ProbeRow* rows, int capacity)
{
    if (capacity < 5) return 0;
    Adder adder;
    const MsvcCallResult calls[] = {
        MsvcCallSlot(&adder, 0, MsvcArgs(2, 3)),
        MsvcCallSlot(&adder, 1, MsvcArgs()),
        MsvcCallFree(reinterpret_cast<const void*>(&Subtract), MsvcArgs(10, 4)),
        MsvcInvoke(MsvcCall{reinterpret_cast<const void*>(&ThiscallPopsNothing), &adder, 8, 8,
                            [](void*, void*) {}, nullptr}),
        MsvcCallFree(reinterpret_cast<const void*>(&CdeclPopsFour), MsvcArgs(7)),
    };
    for (int i = 0; i < 5; ++i) rows[i] = ProbeRow{calls[i].eax, calls[i].stackError};
    return 5;
}

}  // extern "C"
