// Checked calls from the MSVC-mode side. The caller lays out the argument
// area as an MSVC-built host does (a by-value object is copy-constructed in
// place there, a hidden result pointer comes first); msvc_call.h says what is
// measured.
#pragma once

#include "msvc_call.h"
#include "msvc_module.h"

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
