// The four field dispatchers: each works out one field's line pointers,
// counts and skips and calls exactly one pixel kernel, chosen by source
// order and depth, key plane, destination right edge, "ColorSpace" and SSE2.
#pragma once

#include "convert/convert_job.h"

// Non-zero when the processor has SSE2; set by the CConvert constructor.
extern int g_hasSse2;

// All bits set when the processor has SSE2, else 0.
unsigned CpuHasSse2();

int ConvertFieldArgbKey(const RECT* srcRect, IVrxImage* src, const RECT* dstRect, IVrxImage* dst,
                        int threadIndex, int colorSpace);
int ConvertFieldArgb(const RECT* srcRect, IVrxImage* src, const RECT* dstRect, IVrxImage* dst,
                     int threadIndex, int colorSpace);
int ConvertFieldBgraKey(const RECT* srcRect, IVrxImage* src, const RECT* dstRect, IVrxImage* dst,
                        int threadIndex, int colorSpace);
int ConvertFieldBgra(const RECT* srcRect, IVrxImage* src, const RECT* dstRect, IVrxImage* dst,
                     int threadIndex, int colorSpace);

#include "pixel_kernels.h"

// The kernel a field runs: order "ARGB" or else "BGRA"; bytesPerPixel 8 for
// 16-bit channels, anything else 8-bit; colorSpace 1 Studio, else Full; bt709
// when the destination's right edge lies beyond 720 pixels.
PixelKernelFn PickFieldKernel(bool argb, unsigned bytesPerPixel, int colorSpace, bool sse2,
                              bool bt709);
PixelKernelKeyFn PickFieldKeyKernel(bool argb, unsigned bytesPerPixel, int colorSpace, bool sse2,
                                    bool bt709);
