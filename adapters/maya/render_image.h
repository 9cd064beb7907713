// The finished image as the host's render-data record (132 bytes) describes
// it: a 16-bit kind at byte offset 14 (1 for the images shown: one byte per
// channel; the host counts it unsigned, which compares with 1 alike), width
// and height as unsigned 16-bit values at 16 and 18, and the pointer to the
// pixel block at 120 (B, G, R, A bytes, rows back to back, bottom row first).
#pragma once

struct RenderImage {
    int width;
    int height;
    const void* pixels;
};

// false for a kind other than 1, and for a size the converter cannot take: a
// zero side, or a pixel block whose byte count does not fit in an int.
bool ReadRenderImage(const void* record, RenderImage* image);
