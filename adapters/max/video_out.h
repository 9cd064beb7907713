// The plug-in's bitmap output device. The host opens it for output with an
// image description and the bitmap it renders into, writes every frame and
// closes it; each frame is read from the bitmap as floating-point colour,
// made 8-bit B, G, R in the frame image and shown, keeping its pixel aspect.
// Reading images is refused.
#pragma once

#include <windows.h>

#include "bitmap_io.h"

struct IVrxImage;

class CVideoOut : public BitmapIO {
public:
    CVideoOut();

    void* DestroyObject(unsigned int flags) override;                    // 3
    int ExtCount() override;                                             // 4
    const char* Ext(int n) override;                                     // 5
    const char* LongDesc() override;                                     // 6
    const char* ShortDesc() override;                                    // 7
    const char* AuthorName() override;                                   // 8
    const char* CopyrightMessage() override;                             // 9
    unsigned int Version() override;                                     // 10
    int Capability() override;                                           // 11
    INT_PTR ShowAbout(HWND parent) override;                             // 12
    int Slot14(DWORD a, DWORD b) override;                               // 14
    int Slot15() override;                                               // 15
    int Slot16(DWORD a) override;                                        // 16
    int Slot17(DWORD a) override;                                        // 17
    BMMRES GetImageInfo(BitmapInfo* info) override;                      // 24
    Bitmap* Load(BitmapInfo* info, Bitmap* map, BMMRES* status) override;  // 26
    BMMRES OpenOutput(BitmapInfo* info, Bitmap* map) override;           // 27
    BMMRES Write(int frame) override;                                    // 28
    BMMRES Close(int flag) override;                                     // 29

    // Makes the process's HAL when there is none (reads no member).
    static HRESULT CreateHal();

protected:
    ~CVideoOut();

private:
    // Every failure: the host's error report with error number 12.
    BMMRES ReportError(BitmapInfo* info);
    // OpenOutput from step 4 on: the HAL configured and the frame image made.
    bool StartOutput(unsigned width, unsigned height);
    // Write's reading of the host bitmap into the frame image.
    bool ReadFrame();
    // Write's hand-off of the frame image to the device.
    bool ShowFrame();
    void ReleaseFrame();

    IVrxImage* frame_ = nullptr;  // the frame image; NULL while not open
};
