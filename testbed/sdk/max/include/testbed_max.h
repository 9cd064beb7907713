// What the testbed's host libraries recorded, for the host program and tests.
// Plain-C exports of bmm.dll, core.dll and maxutil.dll beside the host's own.
#pragma once

#include <windows.h>

#include "bitmap_io.h"
#include "max_api.h"

// One BitmapIO::ProcessImageIOError call.
struct TestbedMaxIoError {
    const BitmapIO* device;
    const BitmapInfo* info;
    int error;
};

extern "C" {
// bmm.dll
MAX_BMM_API int TestbedMaxIoErrorCount(void);
MAX_BMM_API TestbedMaxIoError TestbedMaxIoErrorAt(int index);
// The result that ProcessImageIOError gives from now on (0x5A5A at load).
MAX_BMM_API void TestbedMaxSetIoErrorResult(BMMRES result);
// BitmapIO objects constructed and not yet destroyed.
MAX_BMM_API LONG TestbedMaxLiveDevices(void);
MAX_BMM_API void TestbedMaxResetBmm(void);

// core.dll
MAX_CORE_API int TestbedMaxCenterWindowCount(void);
MAX_CORE_API void TestbedMaxLastCenterWindow(HWND* child, HWND* parent);
MAX_CORE_API void TestbedMaxResetCore(void);

// maxutil.dll: blocks from zrealloc not yet given to zfree.
MAX_UTIL_API LONG TestbedMaxLiveBlocks(void);
}
