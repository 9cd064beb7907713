// RGB to YUY2, with and without a key plane.
#pragma once

#include "../coefficient_tables.h"
#include "../kernel_common.h"
#include "../pixel_kernels.h"

namespace sse2 {

// Not written yet: rejects every call.
template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToYuy2(const CoefHalf& h, const Tail& t, PK_PARAMS_FN) {
    (void)h; (void)t;
    return -1;
}

// Not written yet: rejects every call.
template <Order O, int Depth, Range R, class Tail>
PK_INLINE int RgbToYuy2Key(const CoefHalf& h, const Tail& t, PK_PARAMS_KEY) {
    (void)h; (void)t;
    return -1;
}

}  // namespace sse2
