// The plug-in's one class, as the host finds it: a bitmap input/output
// device that writes every rendered frame to the video monitor.
#pragma once

#include "class_desc.h"

// The host's super class of bitmap input/output devices.
constexpr unsigned long kBitmapIOSuperClassId = 0xB30;
constexpr ClassId kVideoOutClassId = {0x75D710F9, 0x6CD71AE2};

class VideoOutClassDesc : public ClassDesc {
public:
    int IsPublic() override;                  // 1
    void* Create(int loading) override;       // 2: a new CVideoOut, NULL when out of memory
    const char* ClassName() override;         // 5
    unsigned long SuperClassID() override;    // 6
    ClassId ClassID() override;               // 7
    const char* Category() override;          // 8
};

// A static without construction code: the vtable and a NULL interface table.
extern VideoOutClassDesc g_videoOutClassDesc;
