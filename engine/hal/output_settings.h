// The output that the host last asked for. A configure whose request equals
// the stored one keeps the running output; any difference reopens the device.
#pragma once

#include <windows.h>

#include <cstdint>

#include "rational.h"

struct OutputSettings {
    int32_t width;
    int32_t height;
    Rational rate;    // -1/-1 when the caller gave none
    Rational aspect;  // -1/-1 when the caller gave none
    GUID board;       // registry "Board"; all zero when none
    uint32_t frequencyMask;
    uint32_t sizeMask;
    uint32_t aspectMask;

    OutputSettings();
    OutputSettings(const OutputSettings& other) = default;
    OutputSettings& operator=(const OutputSettings& other);

    // A NULL rate or aspect stores -1/-1.
    void Set(int width, int height, const Rational* rate, const Rational* aspect, GUID board,
             uint32_t frequencyMask, uint32_t sizeMask, uint32_t aspectMask);

    // Rates (and aspects) take part unless both records hold -1 as the
    // denominator.
    bool operator==(const OutputSettings& other) const;
    bool operator!=(const OutputSettings& other) const { return !(*this == other); }
};

static_assert(sizeof(OutputSettings) == 13 * 4, "thirteen 32-bit words");
