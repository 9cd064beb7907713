// The four copies of the table file, one per kernel source (they differ only
// in their tails). They live in their own object so the kernels see just the
// declarations: the compiler cannot fold the values into its own constants,
// and every coefficient stays a memory operand on the bound table entry.
#include "coefficient_tables.h"

alignas(16) extern const CoefFile<CoefTail8> kTableFileMmx8 = COEF_TABLE_FILE(COEF_TAIL8(COEF_X64));
alignas(16) extern const CoefFile<CoefTail8> kTableFileSse2_8 = COEF_TABLE_FILE(COEF_TAIL8(COEF_X128));
alignas(16) extern const CoefFile<CoefTail16> kTableFileMmx16 = COEF_TABLE_FILE(COEF_TAIL16(COEF_X64));
alignas(16) extern const CoefFile<CoefTail16> kTableFileSse2_16 = COEF_TABLE_FILE(COEF_TAIL16(COEF_X128));
