// Calls a frame-buffer operation by its slot number, as combustion does, and
// measures what the call did to the stack pointer. The host's member
// convention has the callee pop its arguments, so an operation declared with
// other arguments than the host passes leaves the stack pointer moved.
#pragma once

#include <cstdint>
#include <initializer_list>

struct SlotCallResult {
    uint32_t eax;       // the result register (a bool is its low byte)
    int32_t stackMove;  // bytes the stack pointer moved across the call; 0 when sound
};

// Calls slot `slot` of `object` with the object in ECX and `args` pushed as
// 32-bit words, the first argument at the lowest address.
SlotCallResult CallFrameBufferSlot(void* object, unsigned slot,
                                   std::initializer_list<uint32_t> args = {});
