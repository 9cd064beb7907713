// RGB to 4:4:4:4 (Cr, Cb, Y, A and A, Y, Cb, Cr).
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../pixel_kernels.h"

namespace mmx {

// Not written yet: rejects every call.
template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToVuya(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    (void)h; (void)t;
    return -1;
}

// Not written yet: rejects every call.
template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToAyuv(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    (void)h; (void)t;
    return -1;
}

}  // namespace mmx
