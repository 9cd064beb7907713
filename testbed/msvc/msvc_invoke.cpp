/*
 * Lets a test call MSVC-compiled code with up to four word arguments. The words are copied into
 * the stack area that the raw call opens. The callee is reached either through a vtable slot, with
 * the object in ECX, or as a free function. The result keeps its return registers and a
 * stack-balance word.
 */
#include "msvc_invoke.h"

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
    // A thiscall callee pops its own arguments and a free one pops none, so three words give 12
    // and 12, or 12 and 0; a balance word of zero means the callee agreed.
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
    // The object's first word is its vtable pointer.
    const void* const* vtable = *static_cast<const void* const* const*>(object);
    return CallWithWords(vtable[slot], object, args);
}

MsvcCallResult MsvcCallFree(const void* function, const MsvcWords& args)
{
    return CallWithWords(function, nullptr, args);
}
