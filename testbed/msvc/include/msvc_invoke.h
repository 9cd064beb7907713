// Calls across a host boundary with the stack pointer checked. The caller
// lays out the argument area as an MSVC-built host does (a by-value object is
// copy-constructed in place there, a hidden result pointer comes first), calls
// with the object in ECX, and measures how many bytes the callee took off the
// stack: the callee of a member call pops its whole argument area (thiscall),
// the callee of a free function pops nothing (cdecl). The stack pointer is put
// back afterwards, so a wrong callee cannot derail the caller.
#pragma once

#include "msvc_module.h"

struct MsvcCallResult {
    uint32_t eax;        // the result; a bool is its low byte, 16-bit results its low half
    uint32_t edx;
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

MsvcCallResult MsvcInvoke(const MsvcCall& call);

// The argument words of a call, the first argument at the lowest address.
struct MsvcWords {
    static constexpr int kMax = 8;
    uint32_t word[kMax];
    int count;
};

MsvcWords MsvcArgs();
MsvcWords MsvcArgs(uint32_t a);
MsvcWords MsvcArgs(uint32_t a, uint32_t b);
MsvcWords MsvcArgs(uint32_t a, uint32_t b, uint32_t c);
MsvcWords MsvcArgs(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// The address a pointer argument travels as.
inline uint32_t MsvcArg(const void* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// vtable[slot] of `object`, called as a member (thiscall) with `args`.
MsvcCallResult MsvcCallSlot(void* object, int slot, const MsvcWords& args);

// A free function (cdecl) called with `args`.
MsvcCallResult MsvcCallFree(const void* function, const MsvcWords& args);
