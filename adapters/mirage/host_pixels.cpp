/*
 * Maps the host's per-pixel channel offsets to a FourCC, checks that a frame can be read, and
 * copies its lines into the frame image. Callers run HostFrameUsable first. GetHostFourCC then
 * sets the image's starting FourCC, and CopyHostPixels uses it again to choose between copying
 * lines as they are and repacking each pixel.
 */
#include "host_pixels.h"

#include <climits>
#include <cstring>

#include "fourcc.h"
#include "vrx/ivrx_format.h"

DWORD GetHostFourCC(const PluginContext* ctx)
{
    const int8_t r = ctx->offsetRed, g = ctx->offsetGreen, b = ctx->offsetBlue, a = ctx->offsetAlpha;
    // Offsets are byte positions inside a pixel, so alpha 0, red 1, green 2, blue 3 is A, R, G, B
    // in memory order.
    if (r == 1 && g == 2 && b == 3 && a == 0) return kFourccArgb;
    if (r == 2 && g == 1 && b == 0 && a == 3) return kFourccBgra;
    // Every other valid layout, ABGR itself included, lands here, and CopyHostPixels repacks it.
    return kFourccAbgr;
}

bool HostFrameUsable(const PluginContext* ctx)
{
    if (ctx->width <= 0 || ctx->height <= 0) return false;
    // Widened to 64 bits so the product cannot wrap. For example, 32768 x 16384 x 4 is 2^31, one
    // above INT_MAX, and is refused.
    if (static_cast<long long>(ctx->width) * ctx->height * 4 > INT_MAX) return false;
    const int8_t offsets[4] = {ctx->offsetRed, ctx->offsetGreen, ctx->offsetBlue, ctx->offsetAlpha};
    // An offset outside 0..3 would index past the 4-byte pixel in the repack loop.
    for (int8_t offset : offsets)
        if (offset < 0 || offset > 3) return false;
    return true;
}

int CopyHostPixels(const PluginContext* ctx, IVrxImage* frameImage)
{
    SIZE size = {};
    frameImage->GetSize(&size);
    const int pitch = frameImage->GetPitch();
    BYTE* dst = frameImage->GetData();
    const uint8_t* src = ctx->image->pixels;
    const size_t lineBytes = static_cast<size_t>(size.cx) * 4;

    const DWORD layout = GetHostFourCC(ctx);
    if (layout == kFourccArgb || layout == kFourccBgra) {
        // Source lines are packed at width x 4 bytes while destination lines step by the image's
        // pitch, so each line is copied on its own.
        for (int y = 0; y < size.cy; ++y) memcpy(dst + static_cast<ptrdiff_t>(y) * pitch, src + y * lineBytes, lineBytes);
        return 0;
    }

    const int a = ctx->offsetAlpha, r = ctx->offsetRed, g = ctx->offsetGreen, b = ctx->offsetBlue;
    for (int y = 0; y < size.cy; ++y) {
        const uint8_t* in = src + y * lineBytes;
        BYTE* out = dst + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < size.cx; ++x, in += 4, out += 4) {
            // Gathers each channel from its offset. For RGBA (r=0, g=1, b=2, a=3) the output is
            // in[3], in[0], in[1], in[2].
            out[0] = in[a];
            out[1] = in[r];
            out[2] = in[g];
            out[3] = in[b];
        }
    }
    // The converter reads the repacked bytes as A, R, G, B.
    IVrxFormat* format = nullptr;
    // The format pointer is released whenever one was set, even if GetFormat failed.
    if (SUCCEEDED(frameImage->GetFormat(&format)) && format) format->SetFourCC(kFourccArgb);
    if (format) format->Release();
    return 0;
}
