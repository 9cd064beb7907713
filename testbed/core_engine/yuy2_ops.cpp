/*
 * Pixel routines on YUY2 pictures: a fill, a clipped blit that chooses chroma pair by pair, and a
 * bilinear scaler that filters luma and each chroma sample on its own. The scaler builds a tap
 * table for each axis with MakeTaps and runs ScalePlane once per plane. A failed allocation there
 * is caught and reported as false.
 */
#include "yuy2_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

void FillYuy2(const Yuy2Picture& dst, DWORD value)
{
    BYTE bytes[4];
    // Bytes are used in memory order. On little-endian Windows, 0x80108010 gives 10 80 10 80, so
    // Y0=0x10, Cb=0x80, Y1=0x10, Cr=0x80.
    memcpy(bytes, &value, 4);
    const int lineBytes = dst.width * 2;
    for (int y = 0; y < dst.height; ++y) {
        BYTE* line = dst.data + static_cast<ptrdiff_t>(y) * dst.pitch;
        for (int i = 0; i < lineBytes; ++i) line[i] = bytes[i & 3];
    }
}

void BlitYuy2(const Yuy2Picture& src, const Yuy2Picture& dst, int left, int top, int rectWidth,
              int rectHeight)
{
    // The span is cut to src first, then to dst's edges; an empty or negative result returns with
    // nothing written.
    const int w = std::min(rectWidth, src.width);
    const int h = std::min(rectHeight, src.height);
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + w, dst.width);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + h, dst.height);
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) {
        // Source rows and columns are offsets from (left, top), so a negative left or top starts
        // partway into src.
        const BYTE* s = src.data + static_cast<ptrdiff_t>(y - top) * src.pitch;
        BYTE* d = dst.data + static_cast<ptrdiff_t>(y) * dst.pitch;
        for (int x = x0; x < x1; ++x) d[2 * x] = s[2 * (x - left)];
        // Example: left 3 and width 4 cover columns 3 to 6. Pair 1 takes the chroma of source pair
        // 0, since its first covered column 3 is source column 0. Pair 2 also takes source pair 0,
        // and pair 3 takes source pair 1.
        for (int pair = x0 / 2; pair <= (x1 - 1) / 2; ++pair) {
            const int firstCovered = std::max(2 * pair, x0);
            const int srcPair = (firstCovered - left) / 2;
            d[4 * pair + 1] = s[4 * srcPair + 1];
            d[4 * pair + 3] = s[4 * srcPair + 3];
        }
    }
}

namespace {

// One destination sample: the two source samples around it and the weight of
// the second, 0 to 256.
struct Tap {
    int i0;
    int i1;
    int w1;
};

std::vector<Tap> MakeTaps(int srcCount, int dstCount)
{
    std::vector<Tap> taps(static_cast<size_t>(dstCount));
    for (int d = 0; d < dstCount; ++d) {
        // Source position of the destination sample's centre, 16.16 fixed point.
        int64_t pos = (static_cast<int64_t>(2 * d + 1) * srcCount * 65536) / (2 * dstCount) - 32768;
        if (pos < 0) pos = 0;
        Tap t;
        t.i0 = static_cast<int>(pos >> 16);
        // Keeps the top 8 bits of the fraction, so w1 runs from 0 to 255.
        t.w1 = static_cast<int>((pos & 0xFFFF) >> 8);
        // Positions at or past the last sample stay on it with zero weight. For 2 to 4, d=3 lands
        // at 1.25 and is held at sample 1.
        if (t.i0 >= srcCount - 1) {
            t.i0 = srcCount - 1;
            t.w1 = 0;
        }
        t.i1 = std::min(t.i0 + 1, srcCount - 1);
        taps[static_cast<size_t>(d)] = t;
    }
    return taps;
}

// One plane of samples inside the pixel pairs: `offset` is the first sample's
// byte, `step` the bytes between samples, `count` the samples per line.
void ScalePlane(const Yuy2Picture& src, const Yuy2Picture& dst, int offset, int step,
                int srcCount, int dstCount)
{
    const std::vector<Tap> xs = MakeTaps(srcCount, dstCount);
    const std::vector<Tap> ys = MakeTaps(src.height, dst.height);
    for (int y = 0; y < dst.height; ++y) {
        const Tap& ty = ys[static_cast<size_t>(y)];
        const BYTE* r0 = src.data + static_cast<ptrdiff_t>(ty.i0) * src.pitch + offset;
        const BYTE* r1 = src.data + static_cast<ptrdiff_t>(ty.i1) * src.pitch + offset;
        BYTE* d = dst.data + static_cast<ptrdiff_t>(y) * dst.pitch + offset;
        for (int x = 0; x < dstCount; ++x) {
            const Tap& tx = xs[static_cast<size_t>(x)];
            const int a = r0[step * tx.i0], b = r0[step * tx.i1];
            const int c = r1[step * tx.i0], e = r1[step * tx.i1];
            const int upper = a * (256 - tx.w1) + b * tx.w1;
            const int lower = c * (256 - tx.w1) + e * tx.w1;
            // The weights total 256 on each axis, so the sum is scaled by 65536, and adding 32768
            // rounds it. Samples 10, 11, 10, 11 at half weights give 720896 >> 16 = 11.
            d[step * x] = static_cast<BYTE>((upper * (256 - ty.w1) + lower * ty.w1 + 32768) >> 16);
        }
    }
}

}  // namespace

bool ScaleYuy2Bilinear(const Yuy2Picture& src, const Yuy2Picture& dst)
{
    try {
        // The planes run in turn; if a later plane cannot get memory, the earlier ones are already
        // written to dst.
        ScalePlane(src, dst, 0, 2, src.width, dst.width);          // Y
        ScalePlane(src, dst, 1, 4, src.width / 2, dst.width / 2);  // Cb
        ScalePlane(src, dst, 3, 4, src.width / 2, dst.width / 2);  // Cr
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
