// The user's registry masks applied to a device mode: frame rate and scan,
// width, and pixel aspect.
#include <cstdint>

#include "hal/hal.h"
#include "hal/hal_tables.h"
#include "vrx/ivrx_format.h"

const FrequencyRow kFrequencyTable[13] = {
    {false, 30000, 1001, 0x01},
    {false, 30, 1, 0x01},
    {false, 25, 1, 0x02},
    {false, 24000, 1001, 0x04},
    {false, 24, 1, 0x04},
    {true, 24000, 1001, 0x08},
    {true, 24, 1, 0x08},
    {true, 25, 1, 0x10},
    {true, 30000, 1001, 0x20},
    {true, 30, 1, 0x20},
    {true, 50, 1, 0x80},
    {true, 60000, 1001, 0x40},
    {true, 60, 1, 0x40},
};

namespace {

constexpr int kScanProgressive = 2;

}  // namespace

int CHal::IsFormatAllowed(IVrxFormat* format) const
{
    if (!format) return 0;

    // Every row of the mode's rate and scan must be admitted; a rate of no row
    // is not restricted (0/0 matches every row of its scan).
    Rational rate = {0, 0};
    format->GetRate(&rate);
    const bool progressive = format->GetScanType() == kScanProgressive;
    for (const FrequencyRow& row : kFrequencyTable) {
        if (row.progressive != progressive) continue;
        if (static_cast<int64_t>(row.rateDen) * rate.num != static_cast<int64_t>(row.rateNum) * rate.den)
            continue;
        if (!(request_.frequencyMask & row.frequencyBit)) return 0;
    }

    SIZE size = {0, 0};
    format->GetSize(&size);
    const uint32_t sizeBits = size.cx <= 720 ? 0x01 : 0x02 | 0x04;
    if (!(request_.sizeMask & sizeBits)) return 0;

    // 0x01: the two standard-definition video aspects (4:3 and 16:9 of 720 pixels).
    int aspect[2] = {0, 0};
    format->GetAspect(aspect);
    const int64_t x = aspect[0];
    const int64_t y = aspect[1];
    const bool videoAspect = x * 720 == y * 648 || x * 720 == y * 768;
    return (request_.aspectMask & (videoAspect ? 0x01u : 0x02u)) ? 1 : 0;
}

int CHal::IsFormatPreferred(IVrxFormat*, const Rational*, const Rational*)
{
    // Requested rate and aspect take no part in the choice of a mode.
    return 1;
}
