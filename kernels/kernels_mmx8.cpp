// The 8-bit members on MMX registers: all eight operations, four orders, two ranges.
#include "coefficient_tables.h"
#include "kernel_common.h"
#include "pixel_kernels.h"
#include "mmx/rgb_to_444.h"
#include "mmx/rgb_to_yuy2.h"
#include "mmx/yuv444_to_rgb.h"
#include "mmx/yuy2_to_rgb.h"

#define PK_DEPTH 8
#define PK_ISA Mmx
#define PK_IMPL mmx
#define PK_TABLE_FILE kTableFileMmx8
#define PK_FORM x64
#include "kernel_instances.inc"
