// One conversion on the two workers, and the "ColorSpace" setting it reads.
#include "convert/convert.h"
#include "convert/field_dispatch.h"
#include "convert/image_ops.h"
#include "convert/worker_pool.h"
#include "fourcc.h"
#include "vrx/ivrx_image.h"

namespace {

// Packs the field function, both rectangles and both images into a job that lives on this stack
// frame. It then hands the job to RunJobOnWorkers, which posts it to both workers. That is sound
// only because RunJobOnWorkers waits for every worker that got the job before it returns.
HRESULT RunConversion(ConvertFieldFn fn, const RECT* srcRect, IVrxImage* src, const RECT* dstRect,
                      IVrxImage* dst)
{
    ConvertJob job = {};
    job.fn = fn;
    job.srcRect = srcRect;
    job.src = src;
    job.dstRect = dstRect;
    job.dst = dst;
    // The "ColorSpace" setting is read from the registry again for each conversion, so a change
    // takes effect on the next frame.
    job.colorSpace = CConvert::GetColorSpace();
    return RunJobOnWorkers(&job);
}

}  // namespace

HRESULT CConvert::ConvertFrame(IVrxImage* src, IVrxImage* dst)
{
    const RECT srcRect = ImageRect(src);
    const RECT dstRect = ImageRect(dst);
    // Only an ARGB source takes the ARGB path; every other FourCC, ABGR included, is converted
    // with the BGRA field functions.
    if (src->GetFourCC() == kFourccArgb) return RunConversionArgb(&srcRect, src, &dstRect, dst);
    return RunConversionBgra(&srcRect, src, &dstRect, dst);
}

HRESULT CConvert::RunConversionArgb(const RECT* srcRect, IVrxImage* src, const RECT* dstRect,
                                    IVrxImage* dst)
{
    // A destination that carries key data gets the keyed variant, which also writes the key.
    ConvertFieldFn fn = dst->GetKeyData() ? ConvertFieldArgbKey : ConvertFieldArgb;
    return RunConversion(fn, srcRect, src, dstRect, dst);
}

HRESULT CConvert::RunConversionBgra(const RECT* srcRect, IVrxImage* src, const RECT* dstRect,
                                    IVrxImage* dst)
{
    ConvertFieldFn fn = dst->GetKeyData() ? ConvertFieldBgraKey : ConvertFieldBgra;
    return RunConversion(fn, srcRect, src, dstRect, dst);
}

int CConvert::GetColorSpace()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quorvex\\Framewell\\Config", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return ColorSpaceStudio;
    DWORD value = ColorSpaceStudio;
    DWORD read = 0;
    DWORD size = sizeof read;
    // A value that could not be read leaves the default, whatever the call wrote.
    if (RegQueryValueExA(key, "ColorSpace", nullptr, nullptr, reinterpret_cast<BYTE*>(&read),
                         &size) == ERROR_SUCCESS)
        value = read;
    RegCloseKey(key);
    // Only the two known settings pass; any other stored number, or a value of the wrong size,
    // gives the studio default.
    return (value == ColorSpaceStudio || value == ColorSpaceFull) ? static_cast<int>(value)
                                                                  : ColorSpaceStudio;
}
