#include "test_image.h"

namespace {

// B, G, R bytes of 75% colour bars: white, yellow, cyan, green, magenta, red, blue, black.
constexpr uint32_t kBars[8] = {0xBFBFBF, 0xBFBF00, 0x00BFBF, 0x00BF00,
                               0xBF00BF, 0xBF0000, 0x0000BF, 0x000000};

uint32_t PixelAt(int x, int y, int width, int height)
{
    if (x == 0 || y == 0 || x == width - 1 || y == height - 1) return 0xFFFFFF;
    if (y < height * 2 / 3) return kBars[x * 8 / width];
    if (y < height * 5 / 6) {
        const uint32_t v = static_cast<uint32_t>(x * 255 / (width > 1 ? width - 1 : 1));
        return v << 16 | v << 8 | v;
    }
    return 0x000000;
}

}  // namespace

std::vector<uint32_t> MakeTestImage(int width, int height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;  // the first row is the bottom line
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(row) * width + x] = 0x7F000000 | PixelAt(x, y, width, height);
    }
    return pixels;
}
