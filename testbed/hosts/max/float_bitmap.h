// A host bitmap of floating-point RGBA pixels, as the host renders into it,
// with the faults a test needs: no storage at all, or a storage read that
// fails on a chosen line.
#pragma once

#include <vector>

#include "bitmap.h"

class FloatBitmap {
public:
    FloatBitmap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Bitmap* bitmap() { return &bitmap_; }

    // Pixel (x, y) as red, green, blue, alpha.
    float* Pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    void Set(int x, int y, float r, float g, float b, float a = 1.0f);

    // The storage read of line y fails from now on (-1: none fails).
    void FailLine(int y) { storage_.failLine = y; }
    // The bitmap's storage pointer becomes NULL (or comes back).
    void DropStorage(bool dropped) { bitmap_.storage = dropped ? nullptr : &storage_; }
    // Storage reads so far.
    int Reads() const { return storage_.reads; }

private:
    struct Storage : BitmapStorage {
        int GetLinePixels(int x, int y, int count, void* buffer) override;
        FloatBitmap* owner = nullptr;
        int failLine = -1;
        int reads = 0;
    };

    int width_;
    int height_;
    std::vector<float> pixels_;
    Storage storage_;
    Bitmap bitmap_;
};
