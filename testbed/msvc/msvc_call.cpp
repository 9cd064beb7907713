#include "msvc_call.h"

// Saves the stack pointer in EBX (callee-saved), opens the argument area,
// lets the caller's builder fill it, calls with `self` in ECX, and records
// how far the callee moved the stack pointer before putting it back.
asm(R"(
    .text
    .globl _MsvcInvokeRaw
_MsvcInvokeRaw:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 8(%ebp), %esi
    movl %esp, %ebx
    subl 8(%esi), %esp
    movl %esp, %edi
    pushl 20(%esi)
    pushl %edi
    call *16(%esi)
    addl $8, %esp
    movl 4(%esi), %ecx
    call *(%esi)
    movl %esp, %ecx
    subl %edi, %ecx
    subl 12(%esi), %ecx
    movl %ebx, %esp
    movl 12(%ebp), %edi
    movl %eax, (%edi)
    movl %edx, 4(%edi)
    movl %ecx, 8(%edi)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");
