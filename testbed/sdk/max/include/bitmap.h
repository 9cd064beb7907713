// The host bitmap that a device reads while writing a frame, and its storage
// object. A device uses one field of the bitmap and one storage operation.
#pragma once

#include <stddef.h>

#include "max_api.h"

// The storage behind a host bitmap; the host calls it by slot number.
class BitmapStorage {
public:
    MAX_HOST_SLOT(0)
    MAX_HOST_SLOT(1)
    MAX_HOST_SLOT(2)
    MAX_HOST_SLOT(3)
    MAX_HOST_SLOT(4)
    MAX_HOST_SLOT(5)
    MAX_HOST_SLOT(6)
    MAX_HOST_SLOT(7)
    MAX_HOST_SLOT(8)
    MAX_HOST_SLOT(9)
    MAX_HOST_SLOT(10)
    MAX_HOST_SLOT(11)
    MAX_HOST_SLOT(12)
    MAX_HOST_SLOT(13)
    MAX_HOST_SLOT(14)
    MAX_HOST_SLOT(15)
    MAX_HOST_SLOT(16)
    MAX_HOST_SLOT(17)
    MAX_HOST_SLOT(18)
    MAX_HOST_SLOT(19)
    MAX_HOST_SLOT(20)
    MAX_HOST_SLOT(21)
    MAX_HOST_SLOT(22)
    MAX_HOST_SLOT(23)
    MAX_HOST_SLOT(24)
    MAX_HOST_SLOT(25)
    MAX_HOST_SLOT(26)
    MAX_HOST_SLOT(27)
    MAX_HOST_SLOT(28)
    MAX_HOST_SLOT(29)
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
