/*
 * Builds the YUY2 bytes the device should receive for a host frame, by running the SSE2 kernel
 * chosen by frame width and colour-space setting on a reordered copy of its pixels.
 */
#include "combustion_session.h"

#include "pixel_kernels.h"

std::vector<BYTE> ExpectedYuy2(const HostFrame& frame, DWORD colorSpace)
{
    const int width = frame.width();
    const int height = frame.height();
    // The converter's source image: A, R, G, B with A = 0.
    const std::vector<uint8_t>& rgba = frame.pixelBytes();
    std::vector<uint8_t> argb(rgba.size());
    // Bytes 10 20 30 FF become 00 10 20 30.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        argb[i] = 0;
        argb[i + 1] = rgba[i];
        argb[i + 2] = rgba[i + 1];
        argb[i + 3] = rgba[i + 2];
    }
    const bool full = colorSpace == 2;
    PixelKernelFn kernel;
    // Widths above 720 take BT.709 (1280, 1920), 720 takes BT.601. Colour space 2 picks full
    // range, any other value studio.
    if (width > 720)
        kernel = full ? bt709::RgbToYuy2_Argb8_Full_Sse2 : bt709::RgbToYuy2_Argb8_Studio_Sse2;
    else
        kernel = full ? bt601::RgbToYuy2_Argb8_Full_Sse2 : bt601::RgbToYuy2_Argb8_Studio_Sse2;
    // YUY2 holds two bytes per pixel.
    std::vector<BYTE> yuy2(static_cast<size_t>(width) * height * 2);
    EXPECT_EQ(kernel(argb.data(), yuy2.data(), width, height, 0, 0), 0);
    return yuy2;
}
