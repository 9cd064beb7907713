// The testbed host's rendered picture: 32-bit B, G, R, A pixels, rows back to
// back, bottom row first, as the renderer hands them over. The picture, top
// to bottom: eight colour bars, a grey ramp, and a black band with a white
// frame around the whole. Alpha bytes are 0x7F so a plug-in that lets them
// through shows it.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint32_t> MakeTestImage(int width, int height);
