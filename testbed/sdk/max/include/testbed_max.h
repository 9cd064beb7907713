// What the testbed's 3ds max libraries recorded, and the faults they can be
// told to give: plain-C exports of bmm.dll, core.dll and maxutil.dll beside
// the host's own, for the host program and tests (g++ or MSVC mode alike).
#pragma once

#include <stdint.h>

#if defined(TESTBED_MAX_BUILD_BMM)
#define TESTBED_MAX_BMM __declspec(dllexport)
#else
#define TESTBED_MAX_BMM __declspec(dllimport)
#endif
#if defined(TESTBED_MAX_BUILD_CORE)
#define TESTBED_MAX_CORE __declspec(dllexport)
#else
#define TESTBED_MAX_CORE __declspec(dllimport)
#endif
#if defined(TESTBED_MAX_BUILD_UTIL)
#define TESTBED_MAX_UTIL __declspec(dllexport)
#else
#define TESTBED_MAX_UTIL __declspec(dllimport)
#endif

// One BitmapIO::ProcessImageIOError call, with what it read from the image
// description it was given.
struct TestbedMaxIoError {
    const void* device;
    const void* info;
    int error;
    uint16_t width;   // the description's frame size
    uint16_t height;
    uint8_t nameByte;  // its first byte
};

extern "C" {

// bmm.dll
TESTBED_MAX_BMM int TestbedMaxIoErrorCount(void);
// Copies report `index` into *record; 0 when there is no such report.
TESTBED_MAX_BMM int TestbedMaxIoErrorAt(int index, TestbedMaxIoError* record);
// The result that ProcessImageIOError gives from now on (0x5A5A at load).
TESTBED_MAX_BMM void TestbedMaxSetIoErrorResult(uint16_t result);
// BitmapIO objects constructed and not yet destroyed.
TESTBED_MAX_BMM long TestbedMaxLiveDevices(void);
// The name of the latest BitmapIO operation of bmm.dll's own that ran ("" after a reset).
TESTBED_MAX_BMM const char* TestbedMaxLastBitmapIOCall(void);
TESTBED_MAX_BMM void TestbedMaxResetBmm(void);

// core.dll
TESTBED_MAX_CORE int TestbedMaxCenterWindowCount(void);
TESTBED_MAX_CORE void TestbedMaxLastCenterWindow(void** child, void** parent);
TESTBED_MAX_CORE void TestbedMaxResetCore(void);

// maxutil.dll: blocks allocated and not yet given to zfree.
TESTBED_MAX_UTIL long TestbedMaxLiveBlocks(void);
// The latest zfree: the pointer it was given and the block it freed.
TESTBED_MAX_UTIL void TestbedMaxLastZfree(void** pointer, void** block);
// From now on every zfree that frees a block also appends a line
// "zfree <pointer> <block>" (eight upper-case hexadecimal digits each) to that file.
TESTBED_MAX_UTIL void TestbedMaxLogZfreeTo(const char* path);
}
