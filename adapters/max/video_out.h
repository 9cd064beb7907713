// The plug-in's bitmap output device: 3ds max's BitmapIO (made and destroyed
// by bmm.dll) with the frame image after it. The host opens it for output
// with an image description and the bitmap it renders into, writes every
// frame and closes it; each frame is read from the bitmap as floating-point
// colour, made 8-bit B, G, R in the frame image and shown, keeping its pixel
// aspect. Reading images is refused. The host calls it through
// kVideoOutSlots (video_out_slots.cpp).
#pragma once

#include <windows.h>

#include "max_boundary.h"

struct IVrxImage;

class CVideoOut : public HostBitmapIO {
public:
    // A new device, NULL when out of memory.
    static CVideoOut* Create();
    // Makes the process's HAL when there is none (reads no member).
    static HRESULT CreateHal();

    // Slot 3: the frame image released, then bmm.dll's BitmapIO destructor;
    // the memory freed when bit 0 of flags is set.
    void* Destroy(unsigned flags);
    BMMRES OpenOutput(BitmapInfo* info, HostBitmap* bitmap);  // 27
    BMMRES Write(int frame);                                  // 28
    int Close(int flag);                                      // 29

private:
    CVideoOut();

    // Every failure: the host's error report with error number 12.
    BMMRES ReportError(BitmapInfo* info);
    // OpenOutput from step 4 on: the HAL configured and the frame image made.
    bool StartOutput(unsigned width, unsigned height);
    // Write's reading of the host bitmap into the frame image.
    bool ReadFrame();
    // Write's hand-off of the frame image to the device.
    bool ShowFrame();
    void ReleaseFrame();

    IVrxImage* frame_;  // the frame image; NULL while not open
};

static_assert(sizeof(CVideoOut) == sizeof(HostBitmapIO) + sizeof(IVrxImage*),
              "the frame image right after the host's 640 bytes");

// BitmapIO's 32 slots as this device fills them.
extern const BitmapIOSlots kVideoOutSlots;
