// The testbed host's render-data record: what it hands to every registered
// render callback for each finished image. The fields a plug-in may read sit
// at fixed byte offsets; the rest of the record is filled with a pattern.
#pragma once

#include <cstddef>
#include <cstdint>

class MRenderData {
public:
    unsigned char header[14];
    int16_t kind;      // 14: 1 = a finished image of 32-bit pixels
    uint16_t width;    // 16: pixels
    uint16_t height;   // 18: lines
    unsigned char middle[100];
    void* pixels;      // 120: B, G, R, A pixels, rows back to back, bottom row first
    unsigned char trailer[4];
};

static_assert(offsetof(MRenderData, kind) == 14, "record layout");
static_assert(offsetof(MRenderData, width) == 16, "record layout");
static_assert(offsetof(MRenderData, height) == 18, "record layout");
static_assert(offsetof(MRenderData, pixels) == 120, "record layout");
static_assert(sizeof(MRenderData) == 128, "record layout");

// A record of `kind` for `pixels`; everything else holds 0xCD.
MRenderData MakeRenderData(int kind, int width, int height, void* pixels);
