// The host's bitmap input/output device base (bmm.dll). A plug-in device
// derives from it; the host calls its 32 operations by slot number, each one
// vtable entry in the host's member calling convention.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "bitmap.h"
#include "bitmap_info.h"
#include "interface_server.h"
#include "max_api.h"

// The host's 16-bit result and status word.
typedef unsigned short BMMRES;

class MAX_BMM_API BitmapIO : public BaseInterfaceServer {
public:
    BitmapIO();

    // 0-2 from BaseInterfaceServer; 3 DestroyObject.
    virtual int ExtCount() = 0;                                      // 4
    virtual const char* Ext(int n) = 0;                              // 5
    virtual const char* LongDesc() = 0;                              // 6
    virtual const char* ShortDesc() = 0;                             // 7
    virtual const char* AuthorName() = 0;                            // 8
    virtual const char* CopyrightMessage() = 0;                      // 9
    virtual unsigned int Version() = 0;                              // 10
    virtual int Capability() = 0;                                    // 11
    virtual INT_PTR ShowAbout(HWND parent) = 0;                      // 12
    virtual BOOL ShowImage(HWND parent, BitmapInfo* info);           // 13
    virtual int Slot14(DWORD a, DWORD b) = 0;                        // 14
    virtual int Slot15() = 0;                                        // 15
    virtual int Slot16(DWORD a) = 0;                                 // 16
    virtual int Slot17(DWORD a) = 0;                                 // 17
    virtual void GetCfgFilename(char* filename);                     // 18
    virtual BOOL ReadCfg();                                          // 19
    virtual void WriteCfg();                                         // 20
    virtual BOOL ValidatePiData(BitmapInfo* info);                   // 21
    virtual DWORD ChannelsRequired();                                // 22
    virtual BMMRES GetImageInfoDlg(HWND parent, BitmapInfo* info, const char* filename);  // 23
    virtual BMMRES GetImageInfo(BitmapInfo* info) = 0;               // 24
    virtual BMMRES GetImageName(BitmapInfo* info, char* filename);   // 25
    virtual Bitmap* Load(BitmapInfo* info, Bitmap* map, BMMRES* status) = 0;  // 26
    virtual BMMRES OpenOutput(BitmapInfo* info, Bitmap* map) = 0;    // 27
    virtual BMMRES Write(int frame) = 0;                             // 28
    virtual BMMRES Close(int flag) = 0;                              // 29
    virtual void* GetPaviFile(BitmapInfo* info);                     // 30
    virtual int EvalMatch(const char* name);                         // 31

    // Tells the user about an input/output failure; the device returns the result.
    BMMRES ProcessImageIOError(BitmapInfo* info, int error);

protected:
    ~BitmapIO();

    int hostFields_[3];    // 8-19: host fields a device never touches
public:
    Bitmap* map;           // 20: the bitmap a write reads
protected:
    int hostField24_;
public:
    int openMode;          // 28: 0 not open, 2 open for output
protected:
    int hostFields32_[2];
public:
    BitmapInfo bi;         // 40: the device's own image description

};

// Open modes.
enum { kBitmapIOClosed = 0, kBitmapIOOpenForOutput = 2 };

// Devices and hosts meet at these byte offsets.
struct BitmapIOLayout {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static constexpr size_t kMap = offsetof(BitmapIO, map);
    static constexpr size_t kOpenMode = offsetof(BitmapIO, openMode);
    static constexpr size_t kInfo = offsetof(BitmapIO, bi);
#pragma GCC diagnostic pop
};
static_assert(BitmapIOLayout::kMap == 20 && BitmapIOLayout::kOpenMode == 28 &&
                  BitmapIOLayout::kInfo == 40,
              "the fields sit where the host reads them");
