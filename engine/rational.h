// A frame rate or pixel aspect as a pair of 32-bit integers; -1/-1 means
// "not given".
#pragma once

#include <cstdint>

struct Rational {
    int32_t num;
    int32_t den;
};

// Equal ratios by cross products in 64 bits: 2/4 equals 1/2, 30000/1001 differs
// from 30/1, and 0/0 equals every pair.
inline bool operator==(const Rational& a, const Rational& b)
{
    return static_cast<int64_t>(a.num) * b.den == static_cast<int64_t>(a.den) * b.num;
}
inline bool operator!=(const Rational& a, const Rational& b) { return !(a == b); }
