// A moving test card for tests, the demonstration and the benchmark: colour
// bars over the top two thirds, a grey ramp below, and a white box that moves
// across the bars with the frame number. 32-bit pixels, bytes B, G, R, A
// (alpha 255), rows top-down without gaps.
#pragma once

#include <cstdint>
#include <vector>

inline std::vector<uint32_t> MakeTestCard(int width, int height, int frame)
{
    // 75% bars: white, yellow, cyan, green, magenta, red, blue, black (0xAARRGGBB).
    static const uint32_t kBars[8] = {0xFFBFBFBF, 0xFFBFBF00, 0xFF00BFBF, 0xFF00BF00,
                                      0xFFBF00BF, 0xFFBF0000, 0xFF0000BF, 0xFF000000};
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    const int barsHeight = height * 2 / 3;
    const int box = height / 6;
    const int travel = width > box ? width - box : 1;
    const int boxLeft = (frame * width / 24) % travel;
    const int boxTop = (barsHeight - box) / 2;
    for (int y = 0; y < height; ++y) {
        uint32_t* row = &pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            uint32_t p;
            if (y < barsHeight) {
                p = kBars[x * 8 / width];
            } else {
                const uint32_t v = static_cast<uint32_t>(x * 255 / (width > 1 ? width - 1 : 1));
                p = 0xFF000000u | v << 16 | v << 8 | v;
            }
            if (y >= boxTop && y < boxTop + box && x >= boxLeft && x < boxLeft + box) p = 0xFFFFFFFF;
            row[x] = p;
        }
    }
    return pixels;
}
