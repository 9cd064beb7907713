// The control surface of the testbed core engine ("VrxCore.DLL" and
// "VrxCoreEng.DLL" of the testbed): plain-C exports beside DllGetClassObject
// and DllCanUnloadNow. Each library keeps its own counts, failures and log.
// Only plain types and the core engine's own interfaces cross the boundary.
//
// Call log lines (one per call, in call order):
//   "DllGetClassObject {CLSID} {IID}"       "DllCanUnloadNow 0" (S_OK) or "... 1"
//   "QueryInterface {IID}"                  on the class factory / main object
//   "CreateInstance {IID}"   "LockServer 1"
//   "CreateObject <file> <line> <0 or 1: outer given> {CLSID}"
//   "CreateImage <flag>"     "Op6 <args...>" ... "Op15 <arg>" (main interface slots)
//   "Clone"                  (IVrxFormat)
//   "Convert"  "Blit <flags> {l,t,r,b}" or "Blit <flags> NULL"  "Fill <value hex8> <flags>"
//   "Unused <interface> <slot>"              a placeholder slot was called
// GUIDs are upper-case, braced, as in the registry.
#pragma once

#include <windows.h>

struct IVrxFormat;
struct IVrxImage;
struct IVrxBuffer;

// Kinds of live objects.
enum TestbedKind {
    TestbedKindAll = -1,
    TestbedKindCore = 0,  // the class factory, which is also the main interface
    TestbedKindFormat,
    TestbedKindImage,
    TestbedKindBuffer,
    TestbedKindVideoProcessor,
    TestbedKindVideoProcessor2,
    TestbedKindCount
};

// Calls that can be made to fail.
enum TestbedCall {
    TestbedCallDllGetClassObject = 0,
    TestbedCallQueryMainInterface,      // QueryInterface for the main interface
    TestbedCallCreateObject,            // IVrxCore/IVrxCoreEng::CreateObject, any class
    TestbedCallCreateVideoProcessor2,   // CreateObject of the first video processor class only
    TestbedCallCreateImage,             // IVrxCore::CreateImage
    TestbedCallFormatClone,             // IVrxFormat::Clone
    TestbedCallCount
};

// A format for TestbedCreateFormat.
struct TestbedFormatDesc {
    int width;
    int height;
    RECT rect;         // the active rectangle
    int aspectX;       // pixel aspect
    int aspectY;
    int rateNum;       // frame rate
    int rateDen;
    int scanType;      // 2: progressive
    DWORD fourcc;      // memory order, e.g. 0x32595559 "YUY2"
    int bitCount;
};

#ifdef __cplusplus
extern "C" {
#endif

// Objects of that kind alive now (TestbedKindAll: all kinds together).
typedef LONG (*TestbedLiveObjectsFn)(int kind);
// The next `count` calls fail with `status` (count < 0: every call until
// TestbedReset); count 0 cancels.
typedef void (*TestbedFailNextFn)(int call, int count, HRESULT status);
// Cancels every failure and empties the call log.
typedef void (*TestbedResetFn)(void);
typedef int (*TestbedCallLogCountFn)(void);
// Copies entry `index` (NUL-terminated, cut to `size`); its length, or -1.
typedef int (*TestbedCallLogEntryFn)(int index, char* buffer, int size);
typedef void (*TestbedCallLogClearFn)(void);
// Objects the core engine's interfaces cannot make on their own. Images made
// here may have a key plane; IVrxCore::CreateImage never makes one. A new
// buffer is filled with 0xA5 bytes.
typedef HRESULT (*TestbedCreateFormatFn)(const TestbedFormatDesc* desc, IVrxFormat** out);
typedef HRESULT (*TestbedCreateImageFn)(IVrxFormat* format, int withKeyPlane, IVrxImage** out);
// pitch 0: as TestbedCreateImage; otherwise a multiple of 4 at least that wide
// (picture and key plane alike), else E_INVALIDARG.
typedef HRESULT (*TestbedCreateImageWithPitchFn)(IVrxFormat* format, int withKeyPlane, int pitch,
                                                 IVrxImage** out);
typedef HRESULT (*TestbedCreateBufferFn)(DWORD size, IVrxBuffer** out);

#ifdef __cplusplus
}
#endif
