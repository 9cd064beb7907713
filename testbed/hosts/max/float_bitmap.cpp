/*
 * Keeps four floats per pixel in a vector and exposes them through a Bitmap. Its storage is a
 * nested Storage pointing back at this owner, so reads can be counted, made to fail on one line,
 * or cut off by dropping the storage.
 */
#include "float_bitmap.h"

#include <string.h>

FloatBitmap::FloatBitmap(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0.0f),
      bitmap_()
{
    storage_.owner = this;
    memset(bitmap_.hostData, 0xB1, sizeof bitmap_.hostData);
    bitmap_.storage = &storage_;
}

void FloatBitmap::Set(int x, int y, float r, float g, float b, float a)
{
    float* p = Pixel(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

int FloatBitmap::Storage::GetLinePixels(int x, int y, int count, void* buffer)
{
    ++reads;
    // For example, with a width of 640, x 630 and count 20 return 0 and copy nothing, but the read
    // is still counted.
    if (y == failLine || y < 0 || y >= owner->height_ || x < 0 || count < 0 ||
        x + count > owner->width_)
        return 0;
    memcpy(buffer, owner->Pixel(x, y), static_cast<size_t>(count) * 4 * sizeof(float));
    return 1;
}
