// What the MMX and the SSE2 bodies of RgbToYuy2 / RgbToYuy2Key share: the
// size rule, the forward rows of an order and the way the bound table is reached.
#pragma once

#include <cstddef>

#include "coefficient_tables.h"
#include "kernel_common.h"

namespace yuy2_forward {

// Width even and at least 2, at least one line; checked before any access.
PK_INLINE bool SizeOk(unsigned width, unsigned lines) { return lines != 0 && width >= 2 && (width & 1) == 0; }

// Forward rows Y, Cb, Cr of an order.
template <Order O> PK_INLINE const CoefEntry* FwdRows(const CoefHalf& h);
template <> PK_INLINE const CoefEntry* FwdRows<Order::Bgra>(const CoefHalf& h) { return h.kFwdBgra; }
template <> PK_INLINE const CoefEntry* FwdRows<Order::Rgba>(const CoefHalf& h) { return h.kFwdRgba; }
template <> PK_INLINE const CoefEntry* FwdRows<Order::Argb>(const CoefHalf& h) { return h.kFwdArgb; }
template <> PK_INLINE const CoefEntry* FwdRows<Order::Abgr>(const CoefHalf& h) { return h.kFwdAbgr; }

// The bound half and the tail of the routine's table file.
template <class Tail>
struct Bound {
    const CoefHalf& h;
    const Tail& t;
};

// The tables are constant, so gcc would load an entry used twice per step
// once before the loop and keep it in a register (of which 32-bit code has
// eight). Reached through an address it cannot see through (one load per
// call, one general register), every entry stays a memory operand of the
// instruction that uses it, read from the entry the routine is bound to.
template <class Tail>
PK_INLINE Bound<Tail> Opaque(const CoefHalf& h, const Tail& t) {
    const char* volatile hidden = reinterpret_cast<const char*>(&t);
    const char* const tail = hidden;
    const ptrdiff_t toHalf = reinterpret_cast<const char*>(&h) - reinterpret_cast<const char*>(&t);
    return {*reinterpret_cast<const CoefHalf*>(tail + toHalf), *reinterpret_cast<const Tail*>(tail)};
}

}  // namespace yuy2_forward
