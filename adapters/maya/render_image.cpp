/*
 * Reads the finished image's kind, size and pixel pointer from the host's render-data record by
 * byte offset.
 */
#include "render_image.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// memcpy reads each field without misaligned or aliasing access to the record's bytes.
template <class T>
T FieldAt(const void* record, int offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

}  // namespace

bool ReadRenderImage(const void* record, RenderImage* image)
{
    if (FieldAt<int16_t>(record, 14) != 1) return false;
    const uint16_t width = FieldAt<uint16_t>(record, 16);
    const uint16_t height = FieldAt<uint16_t>(record, 18);
    if (width == 0 || height == 0) return false;
    // Worked example: 1920 × 1080 × 4 = 8294400 passes. 65535 × 65535 × 4 exceeds INT_MAX and is
    // refused.
    if (static_cast<uint64_t>(width) * height * 4 > INT_MAX) return false;
    image->width = width;
    image->height = height;
    image->pixels = FieldAt<const void*>(record, 120);
    return true;
}
