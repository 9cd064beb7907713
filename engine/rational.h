// A frame rate or pixel aspect as a pair of 32-bit integers; -1/-1 means
// "not given".
#pragma once

#include <cstdint>

struct Rational {
    int32_t num;
    int32_t den;
};
