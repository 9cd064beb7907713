// The pixel aspect of a frame size: that of the first known size that is the
// frame size times 1, 2, 3 or 4, square pixels preferred at each step.
#include <cstdint>

#include "hal/hal.h"
#include "hal/hal_tables.h"

const PixelAspectRow kPixelAspectTable[18] = {
    {1920, 1080, 1, 1},
    {1280, 720, 1, 1},
    {1440, 1080, 1920, 1440},
    {1280, 1080, 1920, 1280},
    {960, 720, 1280, 960},
    {720, 486, 648, 720},
    {720, 480, 648, 720},
    {720, 576, 768, 720},
    {720, 486, 864, 720},
    {720, 480, 864, 720},
    {720, 576, 1024, 720},
    {640, 480, 1, 1},
    {720, 540, 1, 1},
    {720, 534, 1, 1},
    {864, 486, 1, 1},
    {864, 480, 1, 1},
    {768, 576, 1, 1},
    {1024, 576, 1, 1},
};

HRESULT CHal::GetPixelAspect(int width, int height, int out[2])
{
    if (!out) return E_INVALIDARG;
    for (int64_t k = 1; k <= 4; ++k) {
        // 64 bits: a multiple of a huge or negative size must not wrap onto a table row.
        const int64_t w = width * k;
        const int64_t h = height * k;
        const PixelAspectRow* first = nullptr;
        for (const PixelAspectRow& row : kPixelAspectTable) {
            if (row.width != w || row.height != h) continue;
            if (row.aspectNum == 1 && row.aspectDen == 1) {
                out[0] = 1;
                out[1] = 1;
                return S_OK;
            }
            if (!first) first = &row;
        }
        if (first) {
            out[0] = first->aspectNum;
            out[1] = first->aspectDen;
            return S_OK;
        }
    }
    out[0] = 1;
    out[1] = 1;
    return S_OK;
}
