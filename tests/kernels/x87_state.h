// The x87 unit's state as the kernels leave it: floating-point code after
// MMX code needs every register empty again (emms).
#pragma once

#include <cstdint>

// The tag word: 0xFFFF while every register is empty, that is after emms or
// when no MMX register was touched. fnstenv masks the exceptions; fldenv puts
// the environment back.
inline unsigned X87TagWord() {
    struct {
        uint32_t control, status, tag, rest[4];
    } env;
    __asm__ __volatile__("fnstenv %0\n\tfldenv %0" : "+m"(env));
    return env.tag & 0xFFFF;
}

// Empties the register file and clears the exception flags, so that a member
// that leaves the MMX state behind does not fail the members after it.
inline void ResetX87() { __asm__ __volatile__("emms\n\tfnclex"); }
