#include "slot_call.h"

#include <vector>

extern "C" void MemberSlotInvoke(const void* function, void* object, const uint32_t* args,
                                 int count, SlotCall* out);

// Saves the stack pointer in EBX (callee-saved), pushes the arguments right
// to left, calls with the object in ECX, notes how far the stack pointer
// ended from where it was and puts it back.
asm(R"(
    .text
    .globl _MemberSlotInvoke
_MemberSlotInvoke:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl %esp, %ebx
    movl 16(%ebp), %esi
    movl 20(%ebp), %edi
1:
    testl %edi, %edi
    jz 2f
    decl %edi
    pushl (%esi,%edi,4)
    jmp 1b
2:
    movl 12(%ebp), %ecx
    call *8(%ebp)
    movl %esp, %edi
    subl %ebx, %edi
    movl %ebx, %esp
    movl 24(%ebp), %esi
    movl %eax, (%esi)
    movl %edx, 4(%esi)
    movl %edi, 8(%esi)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

SlotCall CallMemberSlot(void* object, int slot, std::initializer_list<uint32_t> args)
{
    const std::vector<uint32_t> words(args);
    const void* const* vtable = *static_cast<const void* const* const*>(object);
    SlotCall result = {};
    MemberSlotInvoke(vtable[slot], object, words.data(), static_cast<int>(words.size()), &result);
    return result;
}
