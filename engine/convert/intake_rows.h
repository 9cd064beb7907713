// Whole rows of 32-bit host pixels with alpha, as CConvert::CopyPixel would
// copy them one by one: "BGRA" keeps the low three bytes of each word, "ARGB"
// the high three, and R G B A moves up one byte. The SSE2 form is called only
// when the processor has SSE2.
#pragma once

#include <windows.h>

// keep: the bytes kept after the shift; shift: 8 for R G B A, else 0.
void CopyWordRowScalar(const BYTE* host, BYTE* image, int count, DWORD keep, int shift);
void CopyWordRowSse2(const BYTE* host, BYTE* image, int count, DWORD keep, int shift);
