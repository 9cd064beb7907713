// The host-pixel flags of CConvert::OutputPixels; CConvert::Output reads only
// the scaling mode. Bits not named here are ignored.
#pragma once

#include <windows.h>

enum OutputFlags : DWORD {
    // Bits 0-1: the channel order of the host's pixels, in memory order.
    PixelOrderArgb = 0x00,  // A R G B, or R G B without alpha: an "ARGB" image
    PixelOrderBgra = 0x01,  // B G R A, or B G R: a "BGRA" image
    PixelOrderRgba = 0x02,  // R G B A, or R G B: an "ARGB" image
    PixelOrderKeep = 0x03,  // nothing copied: the image keeps the pixels it has
    PixelOrderMask = 0x03,

    OutputBottomUp = 0x04,  // the block's first row is the picture's bottom line
    OutputHasAlpha = 0x08,  // four channels per host pixel; clear: three

    // Bits 4-5: how an image whose size differs from the frame's is placed.
    ScaleNone = 0x00,       // not at all: the call fails
    ScaleCenter = 0x10,     // centred unscaled on black when it fits
    ScaleFixAspect = 0x20,  // rescaled to its aspect-correct width when it fits
    ScaleForceFit = 0x30,   // scaled to the largest size that fits, aspect kept
    ScaleModeMask = 0x30,
};
