// Calls an operation of a host C++ interface by its slot number, in the
// member calling convention of the hosts' compiler (the object in ECX, the
// arguments on the stack, popped by the callee), and measures the stack
// pointer around the call. A declaration whose slot or argument list differs
// from the host's shows as the wrong result or as a stack pointer that moved.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>

struct SlotCall {
    uint32_t eax;        // the result; a bool is its low byte, 16-bit results its low half
    uint32_t edx;        // the high word of 64-bit results
    int32_t stackMoved;  // bytes the stack pointer moved across the call; 0 when balanced

    WORD Word() const { return LOWORD(eax); }
    template <class T>
    T* Pointer() const { return reinterpret_cast<T*>(static_cast<UINT_PTR>(eax)); }
};

// Calls vtable[slot] of `object` with `args` as 32-bit words, the first
// argument at the lowest address. The stack pointer is put back afterwards
// whatever the callee popped, so a wrong callee cannot derail the caller.
SlotCall CallMemberSlot(void* object, int slot, std::initializer_list<uint32_t> args = {});

// The address a pointer argument travels as.
template <class T>
uint32_t Arg(T* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(pointer));
}
