#include "slot_call.h"

// TestbedThiscall1(fn, self, argument, &delta) -> eax of fn.
// The stack pointer is saved in esi (which the callee preserves), compared
// after the call and put back, so a wrong callee cannot derail the host.
extern "C" uint32_t TestbedThiscall1(void* fn, void* self, uint32_t argument, int32_t* delta);

asm(R"(
    .text
    .globl _TestbedThiscall1
_TestbedThiscall1:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl %esp, %esi
    pushl 16(%ebp)
    movl 12(%ebp), %ecx
    call *8(%ebp)
    movl %esp, %edx
    subl %esi, %edx
    movl 20(%ebp), %ecx
    movl %edx, (%ecx)
    movl %esi, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

SlotCallResult CallSlot(void* object, int slot, uint32_t argument)
{
    void** vtable = *static_cast<void***>(object);
    SlotCallResult result{};
    result.eax = TestbedThiscall1(vtable[slot], object, argument, &result.stackDelta);
    return result;
}
