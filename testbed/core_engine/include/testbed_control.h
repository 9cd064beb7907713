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
//   "LogFull <n> lines dropped"             the last entry, once the log has overflowed
// Some lines carry geometry beside them (TestbedCallLogGeometry), sizes as
// WxH, rectangles as {l,t,r,b}, FourCCs as their four characters:
//   CreateImage: the new image's "WxH {rect} FOURCC bits" (or the format's on failure)
//   Clone: the cloned format's "WxH {rect} FOURCC bits"
//   Convert: "WxH -> WxH" (source, destination)   Blit: "WxH -> WxH"   Fill: "WxH"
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
    TestbedCallConvert,                 // IVrxVideoProcessor(2)::Convert
    TestbedCallBlit,                    // IVrxVideoProcessor(2)::Blit
    TestbedCallFill,                    // IVrxVideoProcessor(2)::Fill
    TestbedCallImageGetFormat,          // IVrxImage::GetFormat
    TestbedCallImageSetFormat,          // IVrxImage::SetFormat
    TestbedCallImageGetAspect,          // IVrxImage::GetAspect
    TestbedCallFormatSet,               // any IVrxFormat setter (SetBitCount ... SetScanType)
    TestbedCallFormatGetRate,           // IVrxFormat::GetRate
    // IVrxImage::GetData "fails" by handing out an address whose every access
    // faults (the status is not used): a conversion that reads or writes
    // the image raises an access violation.
    TestbedCallImageData,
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

// What a failing call leaves in an out pointer under TestbedSetGarbageOnFailure.
#define kTestbedGarbage ((void*)(ULONG_PTR)0xBAADF00Du)
// The bytes past each line's pixels in a padded image.
#define kTestbedPadByte 0xCD

#ifdef __cplusplus
extern "C" {
#endif

// Objects of that kind alive now (TestbedKindAll: all kinds together).
typedef LONG (*TestbedLiveObjectsFn)(int kind);
// The next `count` calls fail with `status` (count < 0: every call until
// TestbedReset); count 0 cancels.
typedef void (*TestbedFailNextFn)(int call, int count, HRESULT status);
// The same after `skip` calls that succeed: TestbedFailAfter(call, 2, 1, hr)
// lets two calls pass and fails the third.
typedef void (*TestbedFailAfterFn)(int call, int skip, int count, HRESULT status);
// While on, a failing call that has an out pointer leaves kTestbedGarbage in
// it instead of NULL. TestbedReset turns it off.
typedef void (*TestbedSetGarbageOnFailureFn)(int on);
// Cancels every failure and option and empties the call log.
typedef void (*TestbedResetFn)(void);
typedef int (*TestbedCallLogCountFn)(void);
// Copies entry `index` (NUL-terminated, cut to `size`); its length, or -1.
typedef int (*TestbedCallLogEntryFn)(int index, char* buffer, int size);
typedef void (*TestbedCallLogClearFn)(void);
// The geometry beside entry `index` (see above); its length (0: none), or -1.
typedef int (*TestbedCallLogGeometryFn)(int index, char* buffer, int size);
// Objects the core engine's interfaces cannot make on their own. Images made
// here may have a key plane; IVrxCore::CreateImage never makes one. A new
// buffer is filled with 0xA5 bytes.
typedef HRESULT (*TestbedCreateFormatFn)(const TestbedFormatDesc* desc, IVrxFormat** out);
typedef HRESULT (*TestbedCreateImageFn)(IVrxFormat* format, int withKeyPlane, IVrxImage** out);
// pitch 0: as TestbedCreateImage; otherwise a multiple of 4 at least that wide
// (picture and key plane alike), else E_INVALIDARG. Every byte past a line's
// pixels, in the picture and in the key plane, holds kTestbedPadByte.
typedef HRESULT (*TestbedCreateImageWithPitchFn)(IVrxFormat* format, int withKeyPlane, int pitch,
                                                 IVrxImage** out);
typedef HRESULT (*TestbedCreateBufferFn)(DWORD size, IVrxBuffer** out);
// While on, IVrxCore::CreateImage gives every "YUY2" image a key plane.
// TestbedReset turns it off.
typedef void (*TestbedSetKeyPlanesFn)(int on);
// While set, IVrxCore::CreateImage gives every new image extraPitch more bytes
// per line (rounded up to 4; the bytes hold kTestbedPadByte) and fills its
// pixels with the byte pixelFill (-1: zero). TestbedReset sets 0 and -1.
typedef void (*TestbedSetNewImageLayoutFn)(int extraPitch, int pixelFill);

#ifdef __cplusplus
}
#endif
