// The table half and tail that a routine back to RGB is bound to, reached
// through an address the optimiser cannot see through.
//
// The table file is read-only, so gcc treats every entry as loop-invariant:
// it hoists entries into registers and, short of registers, then keeps other
// values on the stack inside the hot loop. Reached through one opaque load per
// call, every coefficient stays a memory operand on the entry the routine is
// bound to, and the loop keeps all its values in registers.
#pragma once

#include <cstddef>

#include "coefficient_tables.h"
#include "kernel_common.h"

namespace inverse_bound {

template <class Tail>
struct Bound {
    const CoefHalf& h;
    const Tail& t;
};

template <class Tail>
PK_INLINE Bound<Tail> Opaque(const CoefHalf& h, const Tail& t) {
    const char* volatile hidden = reinterpret_cast<const char*>(&t);
    const char* const tail = hidden;
    const ptrdiff_t toHalf = reinterpret_cast<const char*>(&h) - reinterpret_cast<const char*>(&t);
    return {*reinterpret_cast<const CoefHalf*>(tail + toHalf), *reinterpret_cast<const Tail*>(tail)};
}

}  // namespace inverse_bound
