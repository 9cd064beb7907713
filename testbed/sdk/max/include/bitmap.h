// The host bitmap that a device reads while writing a frame, and its storage
// object. A device uses one field of the bitmap and one storage operation.
#pragma once

#include <stddef.h>

#include "max_api.h"

// The storage behind a host bitmap; the host calls it by slot number.
class BitmapStorage {
public:
    MAX_HOST_SLOT_TENS()  // 0-9
    MAX_HOST_SLOT_TENS(1)  // 10-19
    MAX_HOST_SLOT_TENS(2)  // 20-29
    // 30: fills `buffer` with `count` pixels of line y from column x on, four
    // 32-bit floats each (red, green, blue, alpha); 0 is a failure.
    virtual int GetLinePixels(int x, int y, int count, void* buffer) = 0;

protected:
    ~BitmapStorage() = default;
};

// The host bitmap: the device reads only the storage pointer.
struct Bitmap {
    unsigned char hostData[28];
    BitmapStorage* storage;
};
static_assert(offsetof(Bitmap, storage) == 28, "the storage pointer sits where devices read it");
