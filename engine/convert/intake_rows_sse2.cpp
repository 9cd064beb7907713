// Built with SSE2 enabled (see engine/CMakeLists.txt): reached only through
// g_hasSse2.
#include <emmintrin.h>

#include "convert/intake_rows.h"

void CopyWordRowSse2(const BYTE* host, BYTE* image, int count, DWORD keep, int shift)
{
    const __m128i mask = _mm_set1_epi32(static_cast<int>(keep));
    const __m128i bits = _mm_cvtsi32_si128(shift);
    int x = 0;
    // Eight pixels (32 bytes) per pass in two unaligned loads. Each 32-bit lane is shifted left by
    // shift and masked with keep, as the scalar form does.
    for (; x + 8 <= count; x += 8) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(host + 4 * x));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(host + 4 * x + 16));
        a = _mm_and_si128(_mm_sll_epi32(a, bits), mask);
        b = _mm_and_si128(_mm_sll_epi32(b, bits), mask);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(image + 4 * x), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(image + 4 * x + 16), b);
    }
    // Passes the remaining 0-7 pixels to the scalar copy; for example, a count of 13 gives 8
    // vector pixels and 5 scalar ones.
    if (x < count) CopyWordRowScalar(host + 4 * x, image + 4 * x, count - x, keep, shift);
}
