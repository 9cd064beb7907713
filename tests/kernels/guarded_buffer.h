// A buffer whose last byte is the last readable byte before a no-access page,
// so a kernel that reads or writes one byte too far faults at once. With no
// bytes, data() is the first byte of the no-access page.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guarded_lines.h"

class PageEndBuffer {
public:
    explicit PageEndBuffer(size_t bytes) : lines_(bytes, 1), bytes_(bytes) {}

    bool ok() const { return lines_.ok(); }
    uint8_t* data() { return lines_.line(0); }
    size_t size() const { return bytes_; }

private:
    GuardedLines lines_;
    size_t bytes_;
};
