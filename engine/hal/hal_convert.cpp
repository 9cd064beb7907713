/*
 * Starts and stops the HAL together with its converter, running each converter step only after the
 * HAL step has succeeded.
 */
#include "hal/hal_convert.h"

int CHalConvert::Start(int flags, int width, int height, const Rational* rate,
                       const Rational* aspect, int connect)
{
    int reopened = 1;
    if (!Configure(flags, width, height, rate, aspect, connect, &reopened)) return 0;
    return CConvert::Start(reopened) ? 1 : 0;
}

int CHalConvert::Stop()
{
    if (!CHal::Stop()) return 0;
    return CConvert::Stop() ? 1 : 0;
}
