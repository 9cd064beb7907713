// Calls an operation of a host C++ interface by its slot number, in the
// host's member calling convention (this in ECX, arguments on the stack,
// popped by the callee), and measures the stack pointer around the call.
// A declaration whose slot or argument list differs from the host's shows as
// the wrong result or as a stack pointer that moved.
#pragma once

#include <windows.h>

#include <initializer_list>

struct SlotCall {
    DWORD eax;         // the result; 16-bit results sit in its low half
    DWORD edx;         // the high word of 64-bit results
    LONG stackMoved;   // bytes the stack pointer moved across the call; 0 when balanced

    WORD Word() const { return LOWORD(eax); }
    template <class T>
    T* Pointer() const { return reinterpret_cast<T*>(static_cast<UINT_PTR>(eax)); }
};

SlotCall CallMemberSlot(void* object, int slot, std::initializer_list<DWORD> args = {});

// The address a pointer argument travels as.
template <class T>
DWORD Arg(T* pointer)
{
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(pointer));
}
