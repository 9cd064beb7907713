// CHalConvert: the HAL together with the frame converter, the one object each
// adapter creates (Mirage and Maya derive their own classes from it). The
// adapter hands the object's CConvert part to SetConvert right after creating
// it; deleting it through CHal runs the converter's destructor first.
#pragma once

#include "convert/convert.h"
#include "hal/hal.h"

class CHalConvert : public CHal, public CConvert {
public:
    CHalConvert() = default;
    ~CHalConvert() override = default;

    // Configure, then, only when that succeeded, the converter's Start with
    // whether the device was reopened (which drops its cached images): 1/0.
    int Start(int flags, int width, int height, const Rational* rate, const Rational* aspect,
              int connect);
    // CHal::Stop, then CConvert::Stop only when that gave non-zero (it never
    // does): 1 only when both did.
    int Stop();
};
