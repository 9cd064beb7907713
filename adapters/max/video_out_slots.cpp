// The device's 32 slots in 3ds max's order: BaseInterfaceServer's inline
// operations (0-2), the device's own, and bmm.dll's BitmapIO operations
// where the device keeps them (13, 18-23, 25, 30, 31).
#include "about_box.h"
#include "base_interface_server.h"
#include "resource_ids.h"
#include "resource_text.h"
#include "video_out.h"

namespace {

// The host's load status: this device reads nothing.
constexpr BMMRES kLoadRefused = 4;

// The slots receive the HostBitmapIO base, and CVideoOut adds only frame_ after it. The
// static_cast therefore yields the device object itself.
CVideoOut* Device(HostBitmapIO* self) { return static_cast<CVideoOut*>(self); }

void* MAX_THISCALL Destroy(HostBitmapIO* self, unsigned flags) { return Device(self)->Destroy(flags); }
// With an extension count of 0, there is no index Ext could be asked for; it returns NULL whatever
// it gets.
int MAX_THISCALL ExtCount(HostBitmapIO*) { return 0; }
const char* MAX_THISCALL Ext(HostBitmapIO*, int) { return nullptr; }
// LongDesc and ShortDesc share LoadResourceText's one buffer. A caller still holding one text sees
// it change to the other once it asks for that.
const char* MAX_THISCALL LongDesc(HostBitmapIO*) { return LoadResourceText(IDS_LONG_DESC); }
const char* MAX_THISCALL ShortDesc(HostBitmapIO*) { return LoadResourceText(IDS_CLASS_NAME); }
const char* MAX_THISCALL AuthorName(HostBitmapIO*) { return "Quorvex Co.,Ltd."; }
const char* MAX_THISCALL CopyrightMessage(HostBitmapIO*)
{
    return "Copyright (C) Quorvex Co.,Ltd. All rights reserved.";
}
unsigned MAX_THISCALL Version(HostBitmapIO*) { return 100; }
int MAX_THISCALL Capability(HostBitmapIO*) { return 0x102; }
// The host's header declares no result; the dialog's is left in EAX all the same.
INT_PTR MAX_THISCALL ShowAbout(HostBitmapIO*, HWND parent) { return ShowAboutBox(parent); }
// ShowControl, LoadConfigure and SaveConfigure report success without doing anything.
// EvaluateConfigure stores nothing and returns 0.
BOOL MAX_THISCALL ShowControl(HostBitmapIO*, HWND, DWORD) { return 1; }
DWORD MAX_THISCALL EvaluateConfigure(HostBitmapIO*) { return 0; }
BOOL MAX_THISCALL LoadConfigure(HostBitmapIO*, void*) { return 1; }
BOOL MAX_THISCALL SaveConfigure(HostBitmapIO*, void*) { return 1; }
// Returns 0 without filling the description, as this device reads no images.
BMMRES MAX_THISCALL GetImageInfo(HostBitmapIO*, BitmapInfo*) { return 0; }

// Every load is refused: status is set to kLoadRefused and no storage is returned. status is
// written unchecked, so it must not be NULL.
void* MAX_THISCALL Load(HostBitmapIO*, BitmapInfo*, HostBitmap*, BMMRES* status)
{
    *status = kLoadRefused;
    return nullptr;
}

// OpenOutput, Write and Close forward to the device's members, which keep all output state in
// frame_ and the process's HAL.
BMMRES MAX_THISCALL OpenOutput(HostBitmapIO* self, BitmapInfo* info, HostBitmap* map)
{
    return Device(self)->OpenOutput(info, map);
}
BMMRES MAX_THISCALL Write(HostBitmapIO* self, int frame) { return Device(self)->Write(frame); }
int MAX_THISCALL Close(HostBitmapIO* self, int flag) { return Device(self)->Close(flag); }

}  // namespace

// Designated initialisers in declaration order keep each function at its slot index. A field left
// out would be a null pointer in its slot. Being constexpr, the table is static data built without
// load-time code.
constexpr BitmapIOSlots kVideoOutSlots = {
    .getInterface = BaseInterfaceServerGetInterface,
    .numInterfaces = BaseInterfaceServerNumInterfaces,
    .getInterfaceAt = BaseInterfaceServerGetInterfaceAt,
    .scalarDeletingDestructor = Destroy,
    .extCount = ExtCount,
    .ext = Ext,
    .longDesc = LongDesc,
    .shortDesc = ShortDesc,
    .authorName = AuthorName,
    .copyrightMessage = CopyrightMessage,
    .version = Version,
    .capability = Capability,
    .showAbout = ShowAbout,
    .showImage = BitmapIOShowImage,
    .showControl = ShowControl,
    .evaluateConfigure = EvaluateConfigure,
    .loadConfigure = LoadConfigure,
    .saveConfigure = SaveConfigure,
    .getCfgFilename = BitmapIOGetCfgFilename,
    .readCfg = BitmapIOReadCfg,
    .writeCfg = BitmapIOWriteCfg,
    .validatePiData = BitmapIOValidatePiData,
    .channelsRequired = BitmapIOChannelsRequired,
    .getImageInfoDlg = BitmapIOGetImageInfoDlg,
    .getImageInfo = GetImageInfo,
    .getImageName = BitmapIOGetImageName,
    .load = Load,
    .openOutput = OpenOutput,
    .write = Write,
    .close = Close,
    .getPaviFile = BitmapIOGetPaviFile,
    .evalMatch = BitmapIOEvalMatch,
};
