// Every member of the kernel family, with its choices, for table-driven tests.
#pragma once

#include <string>
#include <vector>

#include "kernel_common.h"
#include "pixel_kernels.h"

enum class KernelOp { RgbToYuy2, RgbToYuy2Key, RgbToVuya, RgbToAyuv, Yuy2ToRgb, Yuy2KeyToRgb, VuyaToRgb, AyuvToRgb };
enum class Isa { Mmx, Sse2 };
enum class Matrix { Bt601, Bt709 };

struct KernelMember {
    std::string name;  // e.g. "bt709::RgbToYuy2Key_Bgra8_Studio_Sse2"
    KernelOp op;
    Order order;
    int depth;
    Range range;
    Isa isa;
    Matrix matrix;
    PixelKernelFn fn;          // RgbToYuy2, RgbToVuya, RgbToAyuv, VuyaToRgb, AyuvToRgb
    PixelKernelKeyFn keyFn;    // RgbToYuy2Key
    PixelKernelAlphaFn alphaFn;  // Yuy2ToRgb
    PixelKernelKeyInFn keyInFn;  // Yuy2KeyToRgb
};

// All 512 routines.
const std::vector<KernelMember>& AllKernelMembers();

// The members of one operation (optionally narrowed further by the caller).
std::vector<KernelMember> MembersOf(KernelOp op);

// The one member with these choices.
const KernelMember& FindMember(KernelOp op, Order order, int depth, Range range, Isa isa, Matrix matrix);

// The member that differs from m only in its instruction set.
const KernelMember& Twin(const KernelMember& m, Isa isa);
