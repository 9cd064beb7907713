// How a routine reaches the table entries it is bound to.
#pragma once

#include <cstddef>

#include "coefficient_tables.h"
#include "kernel_common.h"

// Forward rows Y, Cb, Cr of an order.
template <Order O>
PK_INLINE const CoefEntry* FwdRows(const CoefHalf& h) {
    if constexpr (O == Order::Bgra) return h.kFwdBgra;
    else if constexpr (O == Order::Rgba) return h.kFwdRgba;
    else if constexpr (O == Order::Argb) return h.kFwdArgb;
    else return h.kFwdAbgr;
}

// Inverse block of an order.
template <Order O>
PK_INLINE const CoefInverse& InverseBlock(const CoefHalf& h) {
    if constexpr (O == Order::Bgra) return h.kInvBgra;
    else if constexpr (O == Order::Rgba) return h.kInvRgba;
    else if constexpr (O == Order::Argb) return h.kInvArgb;
    else return h.kInvAbgr;
}

// The table file that holds a tail (the tail is its last member).
template <class Tail>
PK_INLINE const CoefFile<Tail>& TableFileOf(const Tail& t) {
    return *reinterpret_cast<const CoefFile<Tail>*>(reinterpret_cast<const char*>(&t) -
                                                     offsetof(CoefFile<Tail>, tail));
}

// The bound half and tail, reached through an address the optimiser cannot
// see through. The tables are constant, so gcc would otherwise load entries
// used more than once per step into registers before the loop (32-bit code
// has eight) and then keep other values on the stack inside it. With one
// opaque load per call every entry stays a memory operand of the instruction
// that uses it, read from the entry the routine is bound to.
template <class Tail>
struct Bound {
    const CoefHalf& h;
    const Tail& t;

    // Any other entry x of the same table file, reached from the same hidden
    // base; visibleTail is the tail the routine was given.
    template <class T>
    PK_INLINE const T& Rebase(const T& x, const Tail& visibleTail) const {
        const ptrdiff_t offset = reinterpret_cast<const char*>(&x) - reinterpret_cast<const char*>(&visibleTail);
        return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&t) + offset);
    }
};

template <class Tail>
PK_INLINE Bound<Tail> Opaque(const CoefHalf& h, const Tail& t) {
    const char* volatile hidden = reinterpret_cast<const char*>(&t);
    const char* const tail = hidden;
    const ptrdiff_t toHalf = reinterpret_cast<const char*>(&h) - reinterpret_cast<const char*>(&t);
    return {*reinterpret_cast<const CoefHalf*>(tail + toHalf), *reinterpret_cast<const Tail*>(tail)};
}
