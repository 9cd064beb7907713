// Reading coefficients from the table file itself.
//
// The table file is a constant defined in the same source as the kernels, so
// the optimiser knows every value and would copy the ones a routine uses into
// its own constant pool (or hoist them into registers and spill them). Reaching
// the entries through an address it cannot see through keeps every coefficient
// a memory operand on the table entry that the routine is bound to.
#pragma once

#include <cstddef>

#include "coefficient_tables.h"
#include "kernel_common.h"

// The table file that holds a source's tail (the tail is its last member).
template <class Tail>
PK_INLINE const CoefFile<Tail>& TableFileOf(const Tail& t) {
    return *reinterpret_cast<const CoefFile<Tail>*>(reinterpret_cast<const char*>(&t) -
                                                     offsetof(CoefFile<Tail>, tail));
}

// The table file's address, hidden from the optimiser (one load per call).
template <class Tail>
PK_INLINE const char* OpaqueTableBase(const CoefFile<Tail>& file) {
    const char* volatile base = reinterpret_cast<const char*>(&file);
    return base;
}

// The entry x of the file, reached from the opaque base; the offset is a constant.
template <class T, class Tail>
PK_INLINE const T& ReadFrom(const char* base, const CoefFile<Tail>& file, const T& x) {
    const ptrdiff_t offset = reinterpret_cast<const char*>(&x) - reinterpret_cast<const char*>(&file);
    return *reinterpret_cast<const T*>(base + offset);
}
