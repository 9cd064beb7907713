#include "slot_call.h"

#include <vector>

// uint32_t CallThiscallSlot(void* object, unsigned slot, const uint32_t* args,
//                           unsigned count, int32_t* stackMove)
// Pushes the arguments last first, calls vtable[slot] with the object in ECX,
// then puts the stack pointer back from EBX (callee-saved) whatever the
// operation popped, and reports how far it was from where it should be.
extern "C" uint32_t CallThiscallSlot(void* object, unsigned slot, const uint32_t* args,
                                     unsigned count, int32_t* stackMove);
asm(".text\n"
    ".globl _CallThiscallSlot\n"
    "_CallThiscallSlot:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl %esp, %ebx\n"
    "    movl 20(%ebp), %ecx\n"   // count
    "    movl 16(%ebp), %esi\n"   // args
    "1:  testl %ecx, %ecx\n"
    "    jz 2f\n"
    "    decl %ecx\n"
    "    pushl (%esi,%ecx,4)\n"
    "    jmp 1b\n"
    "2:  movl 8(%ebp), %ecx\n"    // the object
    "    movl (%ecx), %eax\n"     // its vtable
    "    movl 12(%ebp), %edx\n"   // slot
    "    call *(%eax,%edx,4)\n"
    "    movl %esp, %ecx\n"
    "    subl %ebx, %ecx\n"       // 0 when the callee popped exactly its arguments
    "    movl %ebx, %esp\n"
    "    movl 24(%ebp), %edx\n"
    "    movl %ecx, (%edx)\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    popl %ebp\n"
    "    ret\n");

SlotCallResult CallFrameBufferSlot(void* object, unsigned slot, std::initializer_list<uint32_t> args)
{
    const std::vector<uint32_t> words(args);
    SlotCallResult result = {};
    result.eax = CallThiscallSlot(object, slot, words.data(), static_cast<unsigned>(words.size()),
                                  &result.stackMove);
    return result;
}
