// One call across a host boundary with the stack pointer checked: the
// argument area is laid out in place by the caller's builder, `self` goes in
// ECX, and the routine records how many bytes the callee took off the stack
// beyond what its convention allows (a member call pops its whole argument
// area, a free function nothing). The stack pointer is put back afterwards,
// so a wrong callee cannot derail the caller. Plain types only: both the g++
// and the MSVC-mode halves of the testbed use it.
#pragma once

#include <stdint.h>

struct MsvcCallResult {
    uint32_t eax;        // the result; a bool is its low byte, 16-bit results its low half
    uint32_t edx;        // the high word of 64-bit results
    int32_t stackError;  // bytes popped minus bytes the convention pops; 0 when balanced

    void* Pointer() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(eax)); }
};

struct MsvcCall {
    const void* function;
    void* self;              // ECX for a member call; NULL for a free function
    uint32_t argumentBytes;  // size of the argument area, a multiple of 4
    uint32_t calleePops;     // what the convention makes the callee pop
    // Fills the argument area where the callee will find it.
    void(__cdecl* build)(void* area, void* context);
    void* context;
};

extern "C" void __cdecl MsvcInvokeRaw(const MsvcCall* call, MsvcCallResult* out);
