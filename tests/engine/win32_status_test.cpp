// A Windows error as a COM status, with the stand-in for "no error".
#include <gtest/gtest.h>

#include "loader/win32_status.h"

// The cases show the error's low 16 bits kept under 0x8007 whatever its high word: 0x0003007E
// gives 0x8007007E and 0xFFFFFFFF gives 0x8007FFFF. Error 0 yields a failure status rather than
// success, and which one depends on whenNoError.
TEST(StatusFromWin32Error, KeepsTheLowWordUnderFacilityWin32)
{
    const struct {
        DWORD error;
        HRESULT whenNoError;
        HRESULT status;
    } cases[] = {
        {ERROR_MOD_NOT_FOUND, kStatusDllNotFound, static_cast<HRESULT>(0x8007007E)},
        {ERROR_PROC_NOT_FOUND, kStatusInvalidDll, static_cast<HRESULT>(0x8007007F)},
        {0x0003007E, kStatusDllNotFound, static_cast<HRESULT>(0x8007007E)},
        {0xFFFFFFFF, kStatusDllNotFound, static_cast<HRESULT>(0x8007FFFF)},
        {0, kStatusDllNotFound, static_cast<HRESULT>(0x80070485)},
        {0, kStatusInvalidDll, static_cast<HRESULT>(0x80070482)},
    };
    // Streaming c.error into the message names the failing case, since the loop runs all cases
    // under one test.
    for (const auto& c : cases) EXPECT_EQ(StatusFromWin32Error(c.error, c.whenNoError), c.status) << c.error;
}
