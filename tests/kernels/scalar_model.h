// A plain scalar model of the kernels' fixed-point arithmetic: the reference
// that every MMX and SSE2 member is proven equal to. It holds its own copy of
// the coefficients (the table test proves the kernels' copies equal to the
// formulas), in R, G, B order.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kernel_catalog.h"

struct ModelCoefs {
    int yW[3], cbW[3], crW[3];  // forward weights of R, G, B (Q15)
    int yBias;                  // 32 Studio, 1056 Full
    int luma;                   // inverse luma weight
    int bCb, gCb, gCr, rCr;     // inverse chroma weights
    int oB, oG, oR;             // inverse offsets
};

inline const ModelCoefs& ModelCoefsFor(Matrix m, Range r) {
    static const ModelCoefs k601Studio = {{9798, 19235, 3736}, {-5655, -11103, 16758}, {16758, -14033, -2725},
                                          32, 16384, 28384, -5512, -11439, 22458, -14160, 8508, -11197};
    static const ModelCoefs k601Full = {{8414, 16519, 3208}, {-4857, -9535, 14392}, {14392, -12052, -2341},
                                        1056, 19077, 16525, -3209, -6660, 13075, -8843, 4354, -7117};
    static const ModelCoefs k709Studio = {{6966, 23436, 2366}, {-3840, -12918, 16758}, {16758, -15221, -1537},
                                          32, 16384, 29724, -3001, -7499, 25226, -14830, 5282, -12581};
    static const ModelCoefs k709Full = {{5983, 20127, 2032}, {-3298, -11094, 14392}, {14392, -13073, -1320},
                                        1056, 19077, 17305, -1747, -4366, 14686, -9233, 2476, -7923};
    if (m == Matrix::Bt601) return r == Range::Studio ? k601Studio : k601Full;
    return r == Range::Studio ? k709Studio : k709Full;
}

// Saturate to signed 16 bits, then clamp to 0..255 (what the saturating packs do).
inline int ModelClamp8(int v) {
    v = std::min(32767, std::max(-32768, v));
    return std::min(255, std::max(0, v));
}

// 16-bit source channel to the 8-bit working value.
inline int ModelReduce16(int c) { return std::min(255, c >> 7); }

inline int ModelDot(const int w[3], int r, int g, int b) { return w[0] * r + w[1] * g + w[2] * b; }

// Luma of one pixel (8-bit working values).
inline int ModelY(const ModelCoefs& c, int r, int g, int b) {
    return ModelClamp8(((ModelDot(c.yW, r, g, b) >> 9) + c.yBias) >> 6);
}

// Chroma of one pixel (4:4:4:4).
inline int ModelCb444(const ModelCoefs& c, int r, int g, int b) {
    return ModelClamp8(((ModelDot(c.cbW, r, g, b) >> 9) + 8224) >> 6);
}
inline int ModelCr444(const ModelCoefs& c, int r, int g, int b) {
    return ModelClamp8(((ModelDot(c.crW, r, g, b) >> 9) + 8224) >> 6);
}

// Chroma of a pair, from the sums of the pair's two values per channel.
inline int ModelCb422(const ModelCoefs& c, int rSum, int gSum, int bSum) {
    return ModelClamp8(((ModelDot(c.cbW, rSum, gSum, bSum) >> 9) + 16448) >> 7);
}
inline int ModelCr422(const ModelCoefs& c, int rSum, int gSum, int bSum) {
    return ModelClamp8(((ModelDot(c.crW, rSum, gSum, bSum) >> 9) + 16448) >> 7);
}

// Keys of RgbToYuy2Key.
inline int ModelKey8(int a) { return ((a << 5) * 32897) >> 16; }
inline int ModelKey16(int a16) { return a16 >> 3; }

// Back to RGB: the channel values v of B, G, R before the final shift.
struct ModelRgbV {
    int b, g, r;
};
inline ModelRgbV ModelInverseV(const ModelCoefs& c, Range range, int y, int cb, int cr) {
    const int yt = (y * c.luma) >> (range == Range::Studio ? 8 : 9);
    const int cB = (cb * c.bCb) >> 8;
    const int cG = (cb * c.gCb + cr * c.gCr) >> 8;
    const int cR = (cr * c.rCr) >> 8;
    return {cB + yt + c.oB, cG + yt + c.oG, cR + yt + c.oR};
}
inline int ModelOut8(Range range, int v) {
    return std::min(255, std::max(0, v >> (range == Range::Studio ? 6 : 5)));
}
inline int ModelOut16(Range range, int v) {
    int x = v << (range == Range::Studio ? 2 : 3);
    x = std::min(65535, std::max(0, x));
    return (x * 32769) >> 16;
}
// Alpha of Yuy2KeyToRgb from a key word.
inline int ModelKeyToAlpha8(int k) { return std::min(255, (k * 4080) >> 16); }
inline int ModelKeyToAlpha16(int k) { return (k * 8) & 0xFFFF; }

// RGB pixels in memory, either depth: channel i (memory position) of pixel x.
inline int ModelLoadChannel(const uint8_t* line, int depth, int x, int i) {
    if (depth == 8) return line[x * 4 + i];
    const uint8_t* p = line + x * 8 + i * 2;
    return p[0] | (p[1] << 8);
}
inline void ModelStoreChannel(uint8_t* line, int depth, int x, int i, int v) {
    if (depth == 8) {
        line[x * 4 + i] = static_cast<uint8_t>(v);
    } else {
        line[x * 8 + i * 2] = static_cast<uint8_t>(v);
        line[x * 8 + i * 2 + 1] = static_cast<uint8_t>(v >> 8);
    }
}

// Memory positions of R, G, B, A for an order.
struct ModelPositions {
    int r, g, b, a;
};
inline ModelPositions ModelPositionsOf(Order o) {
    switch (o) {
        case Order::Bgra: return {2, 1, 0, 3};
        case Order::Rgba: return {0, 1, 2, 3};
        case Order::Argb: return {1, 2, 3, 0};
        case Order::Abgr: return {3, 2, 1, 0};
    }
    return {0, 0, 0, 0};
}
