// Calls a virtual operation of a plug-in object by its slot number, as the
// host does: thiscall (object in ecx), one 32-bit argument, the callee popping
// it. Reports how far the stack pointer moved across the call; a declaration
// at the wrong slot or with the wrong arguments shows as a non-zero delta.
#pragma once

#include <cstdint>

struct SlotCallResult {
    uint32_t eax;
    int32_t stackDelta;  // 0 when the callee took exactly one argument
};

SlotCallResult CallSlot(void* object, int slot, uint32_t argument);
