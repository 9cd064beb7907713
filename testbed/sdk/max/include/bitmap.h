// The host's bitmap library (bmm.dll) as a bitmap device meets it: the image
// description, the device base, the bitmap a device writes from and the
// bitmap's storage, each laid out and ordered as the host builds them.
#pragma once

#include "base_interface.h"

// Open modes of a device.
enum { BMM_NOT_OPEN = 0, BMM_OPEN_R = 1, BMM_OPEN_W = 2 };

// The image description: 600 bytes, no virtuals.
class BitmapInfo {
public:
    BitmapInfo() { memset(this, 0, sizeof *this); }

    // Takes over every field of `from`.
    MAX_BMM_API void CopyImageInfo(BitmapInfo* from);

    TCHAR name[260];
    TCHAR device[256];
    HWND hWnd;
    void* pidata;
    DWORD pisize;
    WORD width;
    WORD height;
    float aspect;
    float gamma;
    int fstart;
    int fend;
    DWORD flags;
    DWORD type;
    WORD cwidth;
    WORD cheight;
    int custxpos;
    int custypos;
    int start;
    int end;
    int step;
    int preset_al;
    float custgamma;
    DWORD customflags;
    int fnumber;
    WORD loopflag;
};

static_assert(sizeof(BitmapInfo) == 600, "the host's image description");
static_assert(offsetof(BitmapInfo, width) == 528 && offsetof(BitmapInfo, height) == 530,
              "where devices read the frame size");

class Bitmap;
class BitmapStorage;

// The device base: 640 bytes, 32 slots.
class BitmapIO : public BaseInterfaceServer {
public:
    MAX_BMM_API BitmapIO();
    MAX_BMM_API virtual ~BitmapIO();                                         // 3
    virtual int ExtCount() = 0;                                              // 4
    virtual const TCHAR* Ext(int n) = 0;                                     // 5
    virtual const TCHAR* LongDesc() = 0;                                     // 6
    virtual const TCHAR* ShortDesc() = 0;                                    // 7
    virtual const TCHAR* AuthorName() = 0;                                   // 8
    virtual const TCHAR* CopyrightMessage() = 0;                             // 9
    virtual unsigned int Version() = 0;                                      // 10
    virtual int Capability() = 0;                                            // 11
    virtual void ShowAbout(HWND hWnd) = 0;                                   // 12
    MAX_BMM_API virtual BOOL ShowImage(HWND hWnd, BitmapInfo* bi);           // 13
    MAX_BMM_API virtual BOOL ShowControl(HWND hWnd, DWORD flag);             // 14
    virtual DWORD EvaluateConfigure() = 0;                                   // 15
    virtual BOOL LoadConfigure(void* ptr) = 0;                               // 16
    virtual BOOL SaveConfigure(void* ptr) = 0;                               // 17
    MAX_BMM_API virtual void GetCfgFilename(TCHAR* filename);                // 18
    MAX_BMM_API virtual BOOL ReadCfg();                                      // 19
    MAX_BMM_API virtual void WriteCfg();                                     // 20
    MAX_BMM_API virtual BOOL ValidatePiData(BitmapInfo* bi);                 // 21
    MAX_BMM_API virtual DWORD ChannelsRequired();                            // 22
    MAX_BMM_API virtual BMMRES GetImageInfoDlg(HWND hWnd, BitmapInfo* bi,
                                               const TCHAR* filename = nullptr);  // 23
    virtual BMMRES GetImageInfo(BitmapInfo* bi) = 0;                         // 24
    MAX_BMM_API virtual BMMRES GetImageName(BitmapInfo* bi, TCHAR* filename);  // 25
    virtual BitmapStorage* Load(BitmapInfo* bi, Bitmap* map, BMMRES* status) = 0;  // 26
    MAX_BMM_API virtual BMMRES OpenOutput(BitmapInfo* bi, Bitmap* map);      // 27
    MAX_BMM_API virtual BMMRES Write(int frame);                             // 28
    MAX_BMM_API virtual int Close(int flag);                                 // 29
    MAX_BMM_API virtual PAVIFILE GetPaviFile();                              // 30
    MAX_BMM_API virtual void EvalMatch(TCHAR* matchString);                  // 31

    // Tells the user about a failed image operation; the device returns the result.
    MAX_BMM_API BMMRES ProcessImageIOError(BitmapInfo* bi, TCHAR* string = nullptr);
    MAX_BMM_API BMMRES ProcessImageIOError(BitmapInfo* bi, int errorcode);

    UWORD* outputGammaTab;
    UWORD* privGammaTab;
    float gamma;
    Bitmap* map;
    BitmapStorage* storage;
    int openMode;
    BitmapIO* prevIO;
    BitmapIO* nextIO;
    BitmapInfo bi;
};

static_assert(sizeof(BitmapIO) == 640, "the host's device base");
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(BitmapIO, map) == 20 && offsetof(BitmapIO, openMode) == 28 &&
                  offsetof(BitmapIO, bi) == 40,
              "the fields devices use");
#pragma clang diagnostic pop

struct BMM_Color_64 {
    WORD r, g, b, a;
};
struct BMM_Color_fl {
    float r, g, b, a;
};

// The pixels behind a bitmap. Only slot 30 matters to a device; the other
// operations hold their places (their argument lists are the testbed's), and
// each pair is declared in the host's order, 16-bit form first, so that MSVC's
// grouping of overloads puts them where the host has them.
class BitmapStorage : public BaseInterfaceServer {
public:
    virtual ~BitmapStorage() {}                                               // 3
    virtual int MaxRGBLevel() { return 0; }                                   // 4
    virtual int MaxAlphaLevel() { return 0; }                                 // 5
    virtual int IsHighDynamicRange() { return 0; }                            // 6
    virtual void* GetStoragePtr(int*) { return nullptr; }                     // 7
    virtual void* GetAlphaPtr(int*) { return nullptr; }                       // 8
    virtual void Scale(WORD*) {}                                              // 10
    virtual void Scale(float*) {}                                             // 9
    virtual BOOL GetSRow(WORD*, int, WORD*, int) { return FALSE; }            // 12
    virtual BOOL GetSRow(float*, int, float*, int) { return FALSE; }          // 11
    virtual BOOL PutSRow(int, WORD*, WORD*, int) { return FALSE; }            // 14
    virtual BOOL PutSRow(int, float*, float*, int) { return FALSE; }          // 13
    virtual BOOL GetSCol(WORD*, WORD*, int, int) { return FALSE; }            // 16
    virtual BOOL GetSCol(float*, float*, int, int) { return FALSE; }          // 15
    virtual BOOL PutSCol(int, WORD*, WORD*, int) { return FALSE; }            // 18
    virtual BOOL PutSCol(int, float*, float*, int) { return FALSE; }          // 17
    virtual BOOL ScaleY(Bitmap*, BMM_Color_64*, WORD*, WORD*, void*) { return FALSE; }          // 20
    virtual BOOL ScaleY(Bitmap*, BMM_Color_fl*, float*, float*, void*) { return FALSE; }        // 19
    virtual BOOL ScaleX(Bitmap*, BMM_Color_64*, WORD*, WORD*, void*) { return FALSE; }          // 22
    virtual BOOL ScaleX(Bitmap*, BMM_Color_fl*, float*, float*, void*) { return FALSE; }        // 21
    virtual BOOL StraightCopy(Bitmap*) { return FALSE; }                      // 23
    virtual int Get16Gray(int, int, int, WORD*) { return 0; }                 // 25
    virtual int Get16Gray(int, int, int, float*) { return 0; }                // 24
    virtual int Put16Gray(int, int, int, WORD*) { return 0; }                 // 27
    virtual int Put16Gray(int, int, int, float*) { return 0; }                // 26
    virtual int GetLinearPixels(int, int, int, BMM_Color_64*) { return 0; }   // 29
    virtual int GetPixels(int, int, int, BMM_Color_64*) { return 0; }         // 31
    virtual int PutPixels(int, int, int, BMM_Color_64*) { return 0; }         // 33
    virtual int GetLinearPixels(int, int, int, BMM_Color_fl*) { return 0; }   // 28
    // Fills `ptr` with `pixels` pixels of line y from column x on; 0 is a failure.
    virtual int GetPixels(int /*x*/, int /*y*/, int /*pixels*/, BMM_Color_fl* /*ptr*/) { return 0; }  // 30
    virtual int PutPixels(int, int, int, BMM_Color_fl*) { return 0; }         // 32
    virtual int GetIndexPixels(int, int, int, BYTE*) { return 0; }            // 34
    virtual int PutIndexPixels(int, int, int, BYTE*) { return 0; }            // 35
};

// The bitmap a device writes from; a device reads only its storage.
class Bitmap : public BaseInterfaceServer {
public:
    DWORD flags = 0;
    void* manager = nullptr;
    BitmapIO* output = nullptr;
    void* filter = nullptr;
    void* dither = nullptr;
    BitmapStorage* storage = nullptr;
};

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(Bitmap, storage) == 28, "where devices find the storage");
#pragma clang diagnostic pop
