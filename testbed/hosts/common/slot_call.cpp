/*
 * Calls a virtual slot through MsvcInvokeRaw. The target is the object's vtable entry, and
 * CopyWords writes the argument words into the area MsvcInvokeRaw provides. The byte count goes
 * into both of the call's size fields.
 */
#include "slot_call.h"

#include <cstring>
#include <vector>

#include "msvc_call.h"

namespace {

void __cdecl CopyWords(void* area, void* context)
{
    const auto* words = static_cast<const std::vector<uint32_t>*>(context);
    // With no arguments nothing is copied, and data() may be null.
    if (!words->empty()) memcpy(area, words->data(), words->size() * sizeof(uint32_t));
}

}  // namespace

SlotCall CallMemberSlot(void* object, int slot, std::initializer_list<uint32_t> args)
{
    std::vector<uint32_t> words(args);
    const void* const* vtable = *static_cast<const void* const* const*>(object);
    const uint32_t bytes = static_cast<uint32_t>(words.size() * sizeof(uint32_t));
    const MsvcCall call = {vtable[slot], object, bytes, bytes, CopyWords, &words};
    MsvcCallResult result = {};
    MsvcInvokeRaw(&call, &result);
    return SlotCall{result.eax, result.edx, result.stackError};
}
