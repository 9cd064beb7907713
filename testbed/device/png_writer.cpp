// A committed frame as a picture a person can look at: YUY2 at studio levels
// shown as 8-bit RGB, with the colour matrix that the frame's width implies
// (BT.709 beyond 720 pixels, else BT.601).
#include <windows.h>

#include <vector>

#include "snapshots.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_WIN_UTF8
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct Matrix {
    int rv, gu, gv, bu;  // x 65536: Cr to R, Cb and Cr to G, Cb to B
};
constexpr int kYScale = 76309;  // 255/219 x 65536
constexpr Matrix kBt601 = {104597, 25675, 53279, 132201};
constexpr Matrix kBt709 = {117489, 13975, 34925, 138438};

BYTE Clamp(int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); }

void ToRgb(int y, int cb, int cr, const Matrix& m, BYTE* rgb)
{
    const int l = (y - 16) * kYScale + 32768;
    cb -= 128;
    cr -= 128;
    rgb[0] = Clamp((l + m.rv * cr) >> 16);
    rgb[1] = Clamp((l - m.gu * cb - m.gv * cr) >> 16);
    rgb[2] = Clamp((l + m.bu * cb) >> 16);
}

}  // namespace

extern "C" HRESULT TestbedDeviceSavePng(int index, const char* path)
{
    if (!path) return E_POINTER;
    TestbedDeviceSnapshot s;
    std::vector<BYTE> yuy2;
    if (!CopyVideoSnapshot(index, &s, &yuy2)) return E_INVALIDARG;
    if (s.fourcc != 0x32595559 || s.bitCount != 16 || s.width <= 0 || s.height <= 0 ||
        static_cast<size_t>(s.pitch) * s.height > yuy2.size() || s.pitch < s.width * 2)
        return E_INVALIDARG;
    const Matrix& m = s.width > 720 ? kBt709 : kBt601;
    std::vector<BYTE> rgb(static_cast<size_t>(s.width) * s.height * 3);
    for (int row = 0; row < s.height; ++row) {
        const BYTE* line = yuy2.data() + static_cast<size_t>(row) * s.pitch;
        BYTE* out = rgb.data() + static_cast<size_t>(row) * s.width * 3;
        for (int x = 0; x < s.width; ++x) {
            const BYTE* pair = line + (x & ~1) * 2;  // Y0 Cb Y1 Cr
            ToRgb(pair[(x & 1) * 2], pair[1], pair[3], m, out + x * 3);
        }
    }
    return stbi_write_png(path, s.width, s.height, 3, rgb.data(), s.width * 3) ? S_OK : E_FAIL;
}
