// One conversion as both workers see it: each converts the destination lines
// of its own parity (its field) with the same dispatcher.
#pragma once

#include <windows.h>

struct IVrxImage;

// The "ColorSpace" setting: how RGB levels are read.
enum ColorSpace {
    ColorSpaceStudio = 1,  // 16-235
    ColorSpaceFull = 2,    // 0-255
};

// Converts one field of src's rectangle into dst at dstRect's left and top;
// a NULL rectangle is the whole image. The kernel's result: 0, or -1 when it
// rejected the width or line count (then nothing was touched).
typedef int (*ConvertFieldFn)(const RECT* srcRect, IVrxImage* src, const RECT* dstRect,
                              IVrxImage* dst, int threadIndex, int colorSpace);

// Lives on the poster's stack until both workers are done with it; holds no
// references (the poster keeps both images alive).
struct ConvertJob {
    ConvertFieldFn fn;
    const RECT* srcRect;
    IVrxImage* src;
    const RECT* dstRect;  // only left, top and right are read
    IVrxImage* dst;
    HANDLE done[2];       // worker i signals done[i] when its field is finished
    int colorSpace;
    // Written by worker i before it signals done[i]: S_OK, or the exception
    // that ended its field, so that the poster can fail the conversion.
    HRESULT status[2];
};
