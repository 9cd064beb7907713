// Calls an interface operation by its slot number, as the plug-ins do, and
// checks that the stack pointer is where it was: a declaration at the wrong
// slot or with the wrong arguments leaves it moved (__stdcall callees pop
// their own arguments).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

template <class R, class... A>
R CallSlot(void* object, int slot, A... args)
{
    using Fn = R(STDMETHODCALLTYPE*)(void*, A...);
    Fn fn = reinterpret_cast<Fn>((*static_cast<void***>(object))[slot]);
    void* before;
    void* after;
    asm volatile("movl %%esp, %0" : "=r"(before)::"memory");
    R result = fn(object, args...);
    asm volatile("movl %%esp, %0" : "=r"(after)::"memory");
    EXPECT_EQ(before, after) << "slot " << slot << " left the stack pointer moved";
    return result;
}
