// YUY2 back to RGB, alpha constant or from a key plane.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../pixel_kernels.h"

namespace mmx {

// Not written yet: rejects every call.
template <Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuy2ToRgb(const CoefHalf& h, const Tail& t, PK_PARAMS_ALPHA) {
    (void)h; (void)t;
    return -1;
}

// Not written yet: rejects every call.
template <Order O, int Depth, Range R, class Tail>
PK_INLINE int Yuy2KeyToRgb(const CoefHalf& h, const Tail& t, PK_PARAMS_KEYIN) {
    (void)h; (void)t;
    return -1;
}

}  // namespace mmx
