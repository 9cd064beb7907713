// The host's floating-point colour to one byte: scaled to 16 bits by 65535,
// of which the high byte is taken. 0.25 gives 63, 0.5 gives 127, 1.0 gives 255.
#pragma once

inline unsigned char FloatToByte(float c)
{
    if (!(c > 0.0f)) return 0;  // also NaN
    if (c >= 1.0f) return 255;
    const int v = static_cast<int>(static_cast<double>(c) * 65535.0);
    return static_cast<unsigned char>(v >> 8);
}
