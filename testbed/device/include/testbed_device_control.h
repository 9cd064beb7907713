// The control surface of the testbed output device "VrxDevice.dll": plain-C
// exports beside DllGetClassObject, DllCanUnloadNow, DllRegisterServer and
// DllUnregisterServer. The library is an in-process COM server registered
// (ThreadingModel Both) under both device-enumerator classes; a test or host
// program loads the registered file itself (testbed_device.h finds it) to set
// up the world before the plug-in creates the enumerator, and reads the log,
// snapshots and counts afterwards. Only plain types cross the boundary.
//
// World: devices in order; each device has items (an item of kind 2 is an
// output channel) and each item has video modes, each described by a
// TestbedFormatDesc (testbed_control.h of the core engine). Objects are named
// by their place: device "d0", its item "d0.i1", that item's mode "d0.i1.m2".
// The device item of the enumerator and the device it hands out (GetDevice)
// are both "d<n>". Every object handed out is new and counts as live until
// released. At load the world is the default one (TestbedDeviceDefaultWorld),
// or the one of the world file named by the environment variable
// TESTBED_DEVICE_WORLD. Change the world only while no device object lives.
//
// Default world: one device, id kTestbedDeviceDefaultId, with IVrxIdentity;
// one item, kind 2, with the modes
//   d0.i0.m0  720x486  648/720   30000/1001 interlaced (NTSC)
//   d0.i0.m1  720x576  768/720   25/1       interlaced (PAL)
//   d0.i0.m2  1280x720 1/1       60000/1001 progressive
//   d0.i0.m3  1920x1080 1/1      30000/1001 interlaced
// all YUY2, 16 bits, the whole picture active; frames with a key plane, no
// extra pitch, picture filled with 0x5A5A5A5A, key with 0xA5A5, aux buffers
// of 2002 bytes filled with 0xC3.
//
// Frames: GetVideoBuffer hands out a new testbed core-engine image (made with
// TestbedCreateImageWithPitch of "VrxCore.DLL", which the device loads by its
// plain name, else from its own folder, and keeps loaded) of the attached
// mode's size and pixel aspect, YUY2, pre-filled (padding and key plane too);
// GetAuxBuffer a new core-engine buffer. Submit snapshots what was handed out.
// GetVideoBuffer without an attached mode, and a submit with nothing handed
// out, answer E_UNEXPECTED. The output control is one object per device while
// any reference to it lives; when the last goes, its mode is detached and its
// frames dropped (as a driver does when its handle is closed).
//
// Call log lines, one per call, in call order (written on entry, before any
// knob acts):
//   "CreateInstance {CLSID} {IID}"          a device-enumerator class factory
//   "Next devices <n>"  "Next d0.items <n>"  "Next d0.i0.modes <n>"
//   "Reset devices"     "Reset d0.items"     "Reset d0.i0.modes"
//   "GetInfo d0"   "EnumItems d0 <kind>"   "GetDevice d0"
//   "QueryInterface d0 IVrxIdentity" / "... IVrxOutputControl" / "... {IID}"
//   "GetId d0"     "GetInfo d0.i0"   "EnumModes d0.i0"   "GetFormat d0.i0.m1"
//   "Attach d0 <flags> <mode> <reserved>"   mode: "d0.i0.m1", "NULL" or "foreign"
//   "Detach d0 <flags>"  "Run d0 <run>"  "Update d0 <flags> <reserved>"  "SetHold d0 <hold>"
//   "GetVideoBuffer d0 <flags> <reserved>"  "SubmitVideoBuffer d0 <flags>"
//   "GetAuxBuffer d0 <flags> <reserved>"    "SubmitAuxBuffer d0 <flags>"
//   "Unused <interface> <slot> <object>"    a placeholder slot was called
//
// Knobs: a knob acts on the calls of one kind that match its target (-1:
// any) from its first-th matching call on, for count calls (count < 0: until
// cleared). Every matching call counts, acted on or not. Knobs act in the
// order added: hold knobs first wait, then the first other knob that acts
// decides the call's result.
//   Fail         nothing happens; the out pointer is NULL (Next: fetched 0); status returned
//   Warn         the call happens as usual and returns status (e.g. the two warnings);
//                refused on class creation and QueryInterface
//   NullObject   S_OK with a NULL object (Next: S_OK, NULL item, fetched 1)
//   FetchNothing Next only: S_FALSE, no item, fetched 0 (as at the end of the list)
//   Hold         the call waits until released (TestbedDeviceReleaseHeld, or the
//                named event being set), then goes on. With eventName "X" the
//                call sets the manual-reset event "X.held" when it starts to
//                wait and waits for the manual-reset event "X" (both created
//                when missing), so another process can watch and release it.
//
// Next is targeted by the object it would hand out: NextDevice by its device,
// NextItem by (device, item), NextMode by (device, item, mode); at the end of
// a list that is the index one past the last.
//
// Snapshots: one per successful submit, numbered from 0 in submit order. Every snapshot
// keeps its description; the bytes of the oldest ones are dropped once they
// pass 64 MiB together (the latest always stays).
#pragma once

#include <windows.h>

#include "testbed_control.h"

// Kinds of live device objects.
enum TestbedDeviceKind {
    TestbedDeviceKindAll = -1,
    TestbedDeviceKindClassFactory = 0,
    TestbedDeviceKindEnum,           // enumerators of devices, items and modes
    TestbedDeviceKindDevice,         // device items and devices
    TestbedDeviceKindIdentity,
    TestbedDeviceKindChannel,        // items of a device, of any kind
    TestbedDeviceKindMode,
    TestbedDeviceKindOutputControl,
    TestbedDeviceKindCount
};

// Calls a knob can act on. Targets: device for everything below the class
// factories; item for item calls, mode enumeration and mode calls; mode for
// GetFormat. Output-control calls are targeted by device only.
enum TestbedDeviceCall {
    TestbedDeviceCallCreateEnum = 0,      // class factory of {B8C30000-...}
    TestbedDeviceCallCreateEnum2,         // class factory of {643C1BBF-...}
    TestbedDeviceCallNextDevice,          // IVrxEnum::Next of the device enumerator
    TestbedDeviceCallNextItem,            // IVrxEnum::Next of a device's items (target device)
    TestbedDeviceCallNextMode,            // IVrxEnum::Next of an item's modes (device, item)
    TestbedDeviceCallDeviceGetInfo,       // IVrxDevice::GetInfo
    TestbedDeviceCallEnumItems,
    TestbedDeviceCallGetDevice,
    TestbedDeviceCallQueryIdentity,       // QueryInterface for IVrxIdentity
    TestbedDeviceCallGetId,
    TestbedDeviceCallChannelGetInfo,      // IVrxChannel::GetInfo
    TestbedDeviceCallEnumModes,
    TestbedDeviceCallGetFormat,           // IVrxMode::GetFormat
    TestbedDeviceCallQueryOutputControl,  // QueryInterface for IVrxOutputControl
    TestbedDeviceCallAttach,
    TestbedDeviceCallDetach,
    TestbedDeviceCallRun,
    TestbedDeviceCallUpdate,
    TestbedDeviceCallSetHold,
    TestbedDeviceCallGetVideoBuffer,
    TestbedDeviceCallSubmitVideoBuffer,
    TestbedDeviceCallGetAuxBuffer,
    TestbedDeviceCallSubmitAuxBuffer,
    TestbedDeviceCallCount
};

enum TestbedDeviceAction {
    TestbedDeviceActionFail = 0,
    TestbedDeviceActionWarn,
    TestbedDeviceActionNullObject,
    TestbedDeviceActionFetchNothing,
    TestbedDeviceActionHold,
};

struct TestbedDeviceKnob {
    int call;               // TestbedDeviceCall
    int action;             // TestbedDeviceAction
    HRESULT status;         // Fail and Warn
    int device;             // target, -1: any
    int item;
    int mode;
    int first;              // 1-based matching call that is acted on first (0 counts as 1)
    int count;              // calls acted on from there (0 counts as 1; < 0: until cleared)
    const char* eventName;  // Hold: NULL for an event of the device's own
};

struct TestbedDeviceDesc {
    GUID id;                // the device id (IVrxIdentity and the information record)
    int withIdentity;       // 0: QueryInterface for IVrxIdentity answers E_NOINTERFACE
    int nullIdPointer;      // 1: word 1 of the information record is NULL
};

// How frames are made (for every device).
struct TestbedDeviceFrames {
    int withKeyPlane;
    int extraPitch;         // bytes after each line (a multiple of 4)
    int chooseRect;         // 0: the mode's rectangle; 1: `rect`
    RECT rect;              // the active rectangle of each frame when chosen
    DWORD pictureFill;      // the picture's bytes, repeated (padding too)
    WORD keyFill;
    BYTE auxFill;
    DWORD auxSize;          // bytes of each auxiliary buffer (any size)
};

enum TestbedDeviceSnapshotKind {
    TestbedDeviceSnapshotVideo = 0,
    TestbedDeviceSnapshotAux = 1,
};

struct TestbedDeviceSnapshot {
    int kind;               // TestbedDeviceSnapshotKind
    int device;
    int item;               // the mode attached at the submit, -1 when none
    int mode;
    int width;              // video: the frame as submitted
    int height;
    int pitch;
    RECT rect;
    int aspectX;
    int aspectY;
    DWORD fourcc;
    int bitCount;
    DWORD dataSize;         // picture bytes (pitch * height) or aux bytes
    DWORD keySize;          // key-plane bytes, 0 without one
    int bytesKept;          // 0 when the bytes were dropped
    int logIndex;           // the submit's line in the call log at the time, -1 if not logged
};

struct TestbedDeviceOutputState {
    int controls;           // references on the device's output control (0: none alive)
    int running;            // last Run argument (0 when the control was made)
    int hold;               // last SetHold argument (0 when made)
    int attachedItem;       // the attached mode, -1 when none
    int attachedMode;
    int updates;            // Update calls that took effect on this control
    int videoOut;           // 1 while a video frame is handed out and not yet submitted
    int auxOut;
};

// {5F7E2A10-6B3C-4E8D-9A21-7C4D3B2E1F60}: the default world's device id.
static const GUID kTestbedDeviceDefaultId =
    {0x5F7E2A10, 0x6B3C, 0x4E8D, {0x9A, 0x21, 0x7C, 0x4D, 0x3B, 0x2E, 0x1F, 0x60}};

#ifdef __cplusplus
extern "C" {
#endif

// The world.
typedef void (*TestbedDeviceDefaultWorldFn)(void);   // also clears knobs, log, snapshots
typedef void (*TestbedDeviceEmptyWorldFn)(void);     // no device; clears the same
typedef int (*TestbedDeviceAddDeviceFn)(const TestbedDeviceDesc* desc);  // its index
typedef int (*TestbedDeviceAddItemFn)(int device, DWORD kind);           // its index, -1
typedef int (*TestbedDeviceAddModeFn)(int device, int item, const TestbedFormatDesc* format);
typedef void (*TestbedDeviceSetFramesFn)(const TestbedDeviceFrames* frames);
typedef void (*TestbedDeviceGetFramesFn)(TestbedDeviceFrames* frames);
// Replaces the world with the one a world file describes (see testbed/device/
// README.md); S_OK, or E_FAIL with the line number of the first bad line in
// *badLine (0: the file could not be read).
typedef HRESULT (*TestbedDeviceLoadWorldFn)(const char* path, int* badLine);

// Knobs.
typedef int (*TestbedDeviceAddKnobFn)(const TestbedDeviceKnob* knob);  // its id, -1 when refused
typedef void (*TestbedDeviceClearKnobsFn)(void);  // releases every held call too
// TRUE once a call waits on the hold knob (within timeoutMs).
typedef BOOL (*TestbedDeviceWaitHeldFn)(int knob, DWORD timeoutMs);
// Lets held calls of the knob go on, and every later one pass at once.
typedef void (*TestbedDeviceReleaseHeldFn)(int knob);

// Counts, log, state.
typedef LONG (*TestbedDeviceLiveObjectsFn)(int kind);
typedef int (*TestbedDeviceCallLogCountFn)(void);
// Copies entry `index` (NUL-terminated, cut to `size`); its length, or -1.
typedef int (*TestbedDeviceCallLogEntryFn)(int index, char* buffer, int size);
typedef void (*TestbedDeviceCallLogClearFn)(void);
typedef HRESULT (*TestbedDeviceGetOutputStateFn)(int device, TestbedDeviceOutputState* state);

// Snapshots.
typedef int (*TestbedDeviceSnapshotCountFn)(void);
// The latest snapshot of the kind, -1 when none.
typedef int (*TestbedDeviceLastSnapshotFn)(int kind);
typedef HRESULT (*TestbedDeviceGetSnapshotFn)(int index, TestbedDeviceSnapshot* out);
// plane 0: picture or aux bytes, 1: key plane. Copies up to size bytes;
// returns the plane's byte count, or -1 when the index, plane or bytes are gone.
typedef int (*TestbedDeviceCopySnapshotFn)(int index, int plane, void* buffer, DWORD size);
// A video snapshot as an RGB PNG of its width and height: BT.709 when wider
// than 720 pixels, else BT.601, studio levels.
typedef HRESULT (*TestbedDeviceSavePngFn)(int index, const char* path);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
// A mode as the device's worlds describe theirs: the whole picture active,
// YUY2, 16 bits; scanType 2 is progressive.
inline TestbedFormatDesc TestbedDeviceMode(int width, int height, int aspectX, int aspectY,
                                           int rateNum, int rateDen, int scanType)
{
    TestbedFormatDesc desc = {};
    desc.width = width;
    desc.height = height;
    desc.rect = RECT{0, 0, width, height};
    desc.aspectX = aspectX;
    desc.aspectY = aspectY;
    desc.rateNum = rateNum;
    desc.rateDen = rateDen;
    desc.scanType = scanType;
    desc.fourcc = 0x32595559;  // "YUY2"
    desc.bitCount = 16;
    return desc;
}
#endif
