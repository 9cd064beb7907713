// The host's record of a finished image (OpenMayaRender), handed by
// reference to both render callbacks: 132 bytes, no table, no base.
#pragma once

#include <stddef.h>

class MRenderData {
public:
    bool perspective;
    unsigned short resX, resY;
    unsigned short left, bottom, right, top;
    unsigned short bytesPerChannel;  // 1 for the 8-bit B, G, R, A pixels
    unsigned short xsize, ysize;     // the pixel block's width and height
    float fieldOfView, aspectRatio;
    float viewDirection[3];
    float eyePoint[4];
    float worldToEyeMatrix[4][4];
    unsigned char* rgbaArr;          // rows back to back, bottom row first
    float* depthArr;
    const void* internalData;
};

static_assert(offsetof(MRenderData, bytesPerChannel) == 14, "record layout");
static_assert(offsetof(MRenderData, xsize) == 16, "record layout");
static_assert(offsetof(MRenderData, ysize) == 18, "record layout");
static_assert(offsetof(MRenderData, viewDirection) == 28, "record layout");
static_assert(offsetof(MRenderData, worldToEyeMatrix) == 56, "record layout");
static_assert(offsetof(MRenderData, rgbaArr) == 120, "record layout");
static_assert(sizeof(MRenderData) == 132, "record layout");
