// The plug-in's one class, as 3ds max finds it: a bitmap input/output device
// that writes every rendered frame to the video monitor. The descriptor is
// 3ds max's ClassDesc (its slot table and interface table) and adds nothing.
#pragma once

#include "max_boundary.h"

// The host's super class of bitmap input/output devices.
constexpr unsigned long kBitmapIOSuperClassId = 0xB30;
constexpr ClassId kVideoOutClassId = {0x75D710F9, 0x6CD71AE2};

struct VideoOutClassDesc : HostClassDesc {
    // At unload (the end of the process, as the library pins itself), as
    // ClassDesc's destructor does: the interface table goes back to maxutil.dll.
    ~VideoOutClassDesc();
};

// A static without construction code: the slot table and a NULL interface table.
extern VideoOutClassDesc g_videoOutClassDesc;
