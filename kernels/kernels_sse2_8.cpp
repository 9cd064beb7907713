// The 8-bit members on SSE2 registers: all eight operations, four orders, two ranges.
#include "coefficient_tables.h"
#include "kernel_common.h"
#include "pixel_kernels.h"
#include "sse2/rgb_to_444.h"
#include "sse2/rgb_to_yuy2.h"
#include "sse2/yuv444_to_rgb.h"
#include "sse2/yuy2_to_rgb.h"

#define PK_DEPTH 8
#define PK_ISA Sse2
#define PK_IMPL sse2
#define PK_TABLE_FILE kTableFileSse2_8
#define PK_FORM x128
#include "kernel_instances.inc"
