/*
 * Turns one worker's field of a conversion into a single pixel-kernel call. Each ConvertField
 * entry binds one of four kernel tables and passes it to RunField or RunKeyField. MakeField clips
 * the rectangles to both images, moves the pointers to the first line of the worker's parity, and
 * works out the line count and skips. Pick then selects the kernel by depth, "ColorSpace", SSE2
 * and destination width. g_hasSse2 has to be set before the first dispatch, or the MMX kernels are
 * always chosen.
 */
#include "convert/field_dispatch.h"

#include <cpuid.h>

#include "vrx/ivrx_image.h"

// Zero until set, which selects the MMX kernels and the scalar row copy.
int g_hasSse2 = 0;

unsigned CpuHasSse2()
{
    unsigned eax, ebx, ecx, edx;
    __cpuid(1, eax, ebx, ecx, edx);
    // CPUID leaf 1 reports SSE2 in EDX, and the result is widened to all bits or none.
    return (edx & bit_SSE2) ? 0xFFFFFFFFu : 0u;
}

namespace {

// Each table is indexed [bt709][16-bit channels][Full range][SSE2].
#define FIELD_KERNELS(op, order)                                                             \
    {{{{{bt601::op##_##order##8_Studio_Mmx, bt601::op##_##order##8_Studio_Sse2},             \
        {bt601::op##_##order##8_Full_Mmx, bt601::op##_##order##8_Full_Sse2}},                \
       {{bt601::op##_##order##16_Studio_Mmx, bt601::op##_##order##16_Studio_Sse2},           \
        {bt601::op##_##order##16_Full_Mmx, bt601::op##_##order##16_Full_Sse2}}},             \
      {{{bt709::op##_##order##8_Studio_Mmx, bt709::op##_##order##8_Studio_Sse2},             \
        {bt709::op##_##order##8_Full_Mmx, bt709::op##_##order##8_Full_Sse2}},                \
       {{bt709::op##_##order##16_Studio_Mmx, bt709::op##_##order##16_Studio_Sse2},           \
        {bt709::op##_##order##16_Full_Mmx, bt709::op##_##order##16_Full_Sse2}}}}}

template <class Fn>
struct KernelTable {
    Fn fn[2][2][2][2];

    Fn Pick(unsigned bytesPerPixel, int colorSpace, bool sse2, bool bt709) const
    {
        // For example, 4 bytes per pixel, colorSpace 2, SSE2 and a 720-pixel frame give
        // fn[0][0][1][1], the bt601 8-bit Full SSE2 kernel. Any colorSpace other than 1, including
        // 0, reads as Full.
        return fn[bt709][bytesPerPixel == 8][colorSpace != ColorSpaceStudio][sse2];
    }
};

const KernelTable<PixelKernelFn> kArgb = FIELD_KERNELS(RgbToYuy2, Argb);
const KernelTable<PixelKernelFn> kBgra = FIELD_KERNELS(RgbToYuy2, Bgra);
const KernelTable<PixelKernelKeyFn> kArgbKey = FIELD_KERNELS(RgbToYuy2Key, Argb);
const KernelTable<PixelKernelKeyFn> kBgraKey = FIELD_KERNELS(RgbToYuy2Key, Bgra);

// One worker's share of a conversion: source line srcTop + j goes to
// destination line dstTop + j, and the worker takes the destination lines
// of its own parity.
struct Field {
    const BYTE* src;
    BYTE* dst;
    BYTE* key;
    unsigned width;
    unsigned lines;
    int srcSkip;
    int dstSkip;
    unsigned bytesPerPixel;
    bool bt709;
};

int Min(int a, int b) { return a < b ? a : b; }

// The pixel and line counts come from the source rectangle, cut to the
// source image and to the destination picture from the destination origin,
// so that no kernel reads or writes outside either image. false when there
// is nothing to convert.
bool MakeField(const RECT* srcRect, IVrxImage* src, const RECT* dstRect, IVrxImage* dst,
               int threadIndex, bool withKey, Field* field)
{
    const int dstLeft = dstRect ? dstRect->left : 0;
    const int dstTop = dstRect ? dstRect->top : 0;
    // A destination right edge of 1920 selects bt709, while one of 720 selects bt601.
    field->bt709 = (dstRect ? dstRect->right : dst->GetWidth()) > 720;

    const RECT whole = {0, 0, src->GetWidth(), src->GetHeight()};
    const RECT& s = srcRect ? *srcRect : whole;
    field->bytesPerPixel = static_cast<unsigned>(src->GetBitCount()) / 8;
    if (field->bytesPerPixel != 4 && field->bytesPerPixel != 8) return false;
    if (s.left < 0 || s.top < 0 || dstLeft < 0 || dstTop < 0) return false;

    // Example: a source rectangle of 100 to 900 on an 800-pixel source, copied to x 16 of a
    // 720-pixel destination, gives min(700, 704) = 700.
    int width = Min(Min(s.right, src->GetWidth()) - s.left, dst->GetWidth() - dstLeft);
    int n = Min(Min(s.bottom, src->GetHeight()) - s.top, dst->GetHeight() - dstTop);
    width = (width / 2) * 2;  // an odd pixel count drops its last pixel
    if (width <= 0 || n <= 0) return false;

    const int P = dst->GetPitch();
    const int S = src->GetPitch();
    BYTE* dstBase = dst->GetData();
    BYTE* keyBase = withKey ? dst->GetKeyData() : nullptr;
    const BYTE* srcBase = src->GetData();
    if (!dstBase || !srcBase || (withKey && !keyBase)) return false;

    // The destination holds 2 bytes per pixel, and the key plane uses the same offset.
    const ptrdiff_t dstOffset = 2 * static_cast<ptrdiff_t>(dstLeft) + static_cast<ptrdiff_t>(dstTop) * P;
    field->dst = dstBase + dstOffset;
    field->key = keyBase ? keyBase + dstOffset : nullptr;
    field->src = srcBase + field->bytesPerPixel * s.left + static_cast<ptrdiff_t>(s.top) * S;
    if ((dstTop & 1) != threadIndex) {
        field->src += S;
        field->dst += P;
        if (field->key) field->key += P;
        --n;
    }
    field->width = static_cast<unsigned>(width);
    field->lines = static_cast<unsigned>((n + 1) / 2);
    // After the kernel has used width pixels, the skip jumps past the rest of the line and past
    // the other field's line. With a pitch of 3200 and 700 four-byte pixels, it is 6400 - 2800 =
    // 3600.
    field->srcSkip = 2 * S - static_cast<int>(field->bytesPerPixel) * width;
    field->dstSkip = 2 * P - 2 * width;
    return true;
}

int RunField(const KernelTable<PixelKernelFn>& table, const RECT* srcRect, IVrxImage* src,
             const RECT* dstRect, IVrxImage* dst, int threadIndex, int colorSpace)
{
    Field f;
    if (!MakeField(srcRect, src, dstRect, dst, threadIndex, false, &f)) return -1;
    // Returns -1 without calling a kernel when MakeField refuses; otherwise it returns the
    // kernel's own result.
    PixelKernelFn kernel = table.Pick(f.bytesPerPixel, colorSpace, g_hasSse2 != 0, f.bt709);
    return kernel(f.src, f.dst, f.width, f.lines, f.srcSkip, f.dstSkip);
}

int RunKeyField(const KernelTable<PixelKernelKeyFn>& table, const RECT* srcRect, IVrxImage* src,
                const RECT* dstRect, IVrxImage* dst, int threadIndex, int colorSpace)
{
    Field f;
    if (!MakeField(srcRect, src, dstRect, dst, threadIndex, true, &f)) return -1;
    PixelKernelKeyFn kernel = table.Pick(f.bytesPerPixel, colorSpace, g_hasSse2 != 0, f.bt709);
    // The key plane has the picture's pitch, so its skip is the picture's.
    return kernel(f.src, f.dst, f.key, f.width, f.lines, f.srcSkip, f.dstSkip, f.dstSkip);
}

}  // namespace

// The same table lookup as the dispatchers use, without running the kernel.
PixelKernelFn PickFieldKernel(bool argb, unsigned bytesPerPixel, int colorSpace, bool sse2,
                              bool bt709)
{
    return (argb ? kArgb : kBgra).Pick(bytesPerPixel, colorSpace, sse2, bt709);
}

PixelKernelKeyFn PickFieldKeyKernel(bool argb, unsigned bytesPerPixel, int colorSpace, bool sse2,
                                    bool bt709)
{
    return (argb ? kArgbKey : kBgraKey).Pick(bytesPerPixel, colorSpace, sse2, bt709);
}

// The four entries match ConvertFieldFn so that they can sit in ConvertJob::fn. The Key forms also
// fill dst's key plane and return -1 when dst has no key data.
int ConvertFieldArgbKey(const RECT* srcRect, IVrxImage* src, const RECT* dstRect, IVrxImage* dst,
                        int threadIndex, int colorSpace)
{
    return RunKeyField(kArgbKey, srcRect, src, dstRect, dst, threadIndex, colorSpace);
}

int ConvertFieldArgb(const RECT* srcRect, IVrxImage* src, const RECT* dstRect, IVrxImage* dst,
                     int threadIndex, int colorSpace)
{
    return RunField(kArgb, srcRect, src, dstRect, dst, threadIndex, colorSpace);
}

int ConvertFieldBgraKey(const RECT* srcRect, IVrxImage* src, const RECT* dstRect, IVrxImage* dst,
                        int threadIndex, int colorSpace)
{
    return RunKeyField(kBgraKey, srcRect, src, dstRect, dst, threadIndex, colorSpace);
}

int ConvertFieldBgra(const RECT* srcRect, IVrxImage* src, const RECT* dstRect, IVrxImage* dst,
                     int threadIndex, int colorSpace)
{
    return RunField(kBgra, srcRect, src, dstRect, dst, threadIndex, colorSpace);
}
