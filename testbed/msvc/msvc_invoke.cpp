#include "msvc_invoke.h"

extern "C" void __cdecl MsvcInvokeRaw(const MsvcCall* call, MsvcCallResult* out);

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

MsvcCallResult MsvcInvoke(const MsvcCall& call)
{
    MsvcCallResult result = {};
    MsvcInvokeRaw(&call, &result);
    return result;
}

namespace {

void __cdecl CopyWords(void* area, void* context)
{
    const MsvcWords* args = static_cast<const MsvcWords*>(context);
    memcpy(area, args->word, static_cast<size_t>(args->count) * 4);
}

MsvcCallResult CallWithWords(const void* function, void* self, const MsvcWords& args)
{
    const uint32_t bytes = static_cast<uint32_t>(args.count) * 4;
    MsvcCall call = {function, self, bytes, self ? bytes : 0, CopyWords,
                     const_cast<MsvcWords*>(&args)};
    return MsvcInvoke(call);
}

}  // namespace

MsvcWords MsvcArgs() { return MsvcWords{{}, 0}; }
MsvcWords MsvcArgs(uint32_t a) { return MsvcWords{{a}, 1}; }
MsvcWords MsvcArgs(uint32_t a, uint32_t b) { return MsvcWords{{a, b}, 2}; }
MsvcWords MsvcArgs(uint32_t a, uint32_t b, uint32_t c) { return MsvcWords{{a, b, c}, 3}; }
MsvcWords MsvcArgs(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return MsvcWords{{a, b, c, d}, 4};
}

MsvcCallResult MsvcCallSlot(void* object, int slot, const MsvcWords& args)
{
    const void* const* vtable = *static_cast<const void* const* const*>(object);
    return CallWithWords(vtable[slot], object, args);
}

MsvcCallResult MsvcCallFree(const void* function, const MsvcWords& args)
{
    return CallWithWords(function, nullptr, args);
}
