// The fixed tables of the HAL: the pixel aspect of known frame sizes, and the
// frame rates that the "Frequency" mask bits name.
#pragma once

#include <cstdint>

struct PixelAspectRow {
    int width;
    int height;
    int aspectNum;  // displayed width of one stored pixel, in square pixels
    int aspectDen;
};

// Searched in row order: the first row of a size wins.
extern const PixelAspectRow kPixelAspectTable[18];

struct FrequencyRow {
    bool progressive;
    int32_t rateNum;  // frame rate, also for interlaced modes
    int32_t rateDen;
    uint32_t frequencyBit;
};

extern const FrequencyRow kFrequencyTable[13];
