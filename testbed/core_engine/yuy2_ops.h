// Pixel work of the testbed's video processors on YUY2 pictures: pixel pairs
// Y0, Cb, Y1, Cr; even widths only.
#pragma once

#include <windows.h>

struct Yuy2Picture {
    BYTE* data;
    int pitch;
    int width;
    int height;
};

// Every line's pixels (not the gap after them) get the value, repeated.
void FillYuy2(const Yuy2Picture& dst, DWORD value);

// The whole of src at (left, top) of dst, cut to rectWidth x rectHeight and
// to dst. Luma lands at the exact column, also at an odd left edge; each
// covered destination pair takes the chroma of the source pair that holds its
// first covered pixel.
void BlitYuy2(const Yuy2Picture& src, const Yuy2Picture& dst, int left, int top, int rectWidth,
              int rectHeight);

// The whole of src scaled to the whole of dst, bilinear: luma and the two
// chroma planes each filtered on their own, destination sample centres mapped
// onto source sample centres and clamped at the edges, 8-bit weights, results
// rounded. A constant picture stays constant; a 2:1 reduction is the rounded
// mean of each 2x2 block. False when no working memory could be had.
bool ScaleYuy2Bilinear(const Yuy2Picture& src, const Yuy2Picture& dst);
