// The host's image description (bmm.dll). A device reads only the width and
// height; the rest belongs to the host and travels with every copy.
#pragma once

#include <stddef.h>

#include "max_api.h"

class MAX_BMM_API BitmapInfo {
public:
    BitmapInfo();

    unsigned short Width() const { return width_; }
    unsigned short Height() const { return height_; }
    void SetWidth(unsigned short width) { width_ = width; }
    void SetHeight(unsigned short height) { height_ = height; }

    // Takes over every field of `from`.
    void CopyImageInfo(const BitmapInfo* from);

    // Host fields a device never reads; the testbed writes a tag into them.
    unsigned char hostData[528];
    unsigned short width_;
    unsigned short height_;
    unsigned char hostTail[28];
};

struct BitmapInfoLayout {
    static constexpr size_t kWidth = offsetof(BitmapInfo, width_);
    static constexpr size_t kHeight = offsetof(BitmapInfo, height_);
};
static_assert(BitmapInfoLayout::kWidth == 528 && BitmapInfoLayout::kHeight == 530,
              "the width and height sit where devices read them");
