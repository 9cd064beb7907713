// bmm.dll of the testbed: the device base with the host's own operations,
// the image description's copy, and a ProcessImageIOError that reads the
// description it is given, as the host's report does, and records it.
#include "bitmap.h"
#include "library_lock.h"
#include "testbed_max.h"

namespace {

constexpr int kMaxRecords = 256;
TestbedMaxIoError g_errors[kMaxRecords];
int g_errorCount;
BMMRES g_errorResult = 0x5A5A;
volatile long g_liveDevices;

// The host's answer when a device has no driver for an operation.
constexpr BMMRES kNoDriver = 4;

const char* volatile g_lastBaseCall = "";

template <class T>
T Noted(const char* name, T result)
{
    g_lastBaseCall = name;
    return result;
}

BMMRES Report(BitmapIO* device, BitmapInfo* bi, int error)
{
    TestbedMaxIoError record = {device, bi, error, bi->width, bi->height,
                                static_cast<uint8_t>(bi->name[0])};
    MsvcLock lock(LibraryLock());
    if (g_errorCount < kMaxRecords) g_errors[g_errorCount] = record;
    ++g_errorCount;
    return g_errorResult;
}

}  // namespace

void BitmapInfo::CopyImageInfo(BitmapInfo* from)
{
    if (from != this) memcpy(this, from, sizeof *this);
}

// Every field of the base is written, up to its last byte at 639.
BitmapIO::BitmapIO()
    : outputGammaTab(nullptr), privGammaTab(nullptr), gamma(1.0f), map(nullptr), storage(nullptr),
      openMode(BMM_NOT_OPEN), prevIO(nullptr), nextIO(nullptr)
{
    InterlockedIncrement(&g_liveDevices);
}

BitmapIO::~BitmapIO() { InterlockedDecrement(&g_liveDevices); }

// The host's own operations for those a device leaves alone; each notes its name.
BOOL BitmapIO::ShowImage(HWND, BitmapInfo*) { return Noted("ShowImage", FALSE); }
BOOL BitmapIO::ShowControl(HWND, DWORD) { return Noted("ShowControl", FALSE); }
void BitmapIO::GetCfgFilename(TCHAR* filename)
{
    filename[0] = 0;
    Noted("GetCfgFilename", 0);
}
BOOL BitmapIO::ReadCfg() { return Noted("ReadCfg", FALSE); }
void BitmapIO::WriteCfg() { Noted("WriteCfg", 0); }
BOOL BitmapIO::ValidatePiData(BitmapInfo*) { return Noted("ValidatePiData", FALSE); }
DWORD BitmapIO::ChannelsRequired() { return Noted("ChannelsRequired", 0); }
BMMRES BitmapIO::GetImageInfoDlg(HWND, BitmapInfo*, const TCHAR*) { return Noted("GetImageInfoDlg", kNoDriver); }
BMMRES BitmapIO::GetImageName(BitmapInfo*, TCHAR* filename)
{
    filename[0] = 0;
    return Noted("GetImageName", 0);
}
BMMRES BitmapIO::OpenOutput(BitmapInfo*, Bitmap*) { return Noted("OpenOutput", kNoDriver); }
BMMRES BitmapIO::Write(int) { return Noted("Write", kNoDriver); }
int BitmapIO::Close(int) { return Noted("Close", FALSE); }
PAVIFILE BitmapIO::GetPaviFile() { return Noted("GetPaviFile", nullptr); }
void BitmapIO::EvalMatch(TCHAR*) { Noted("EvalMatch", 0); }

BMMRES BitmapIO::ProcessImageIOError(BitmapInfo* bi, TCHAR*) { return Report(this, bi, -1); }
BMMRES BitmapIO::ProcessImageIOError(BitmapInfo* bi, int errorcode) { return Report(this, bi, errorcode); }

int TestbedMaxIoErrorCount(void)
{
    MsvcLock lock(LibraryLock());
    return g_errorCount;
}

int TestbedMaxIoErrorAt(int index, TestbedMaxIoError* record)
{
    MsvcLock lock(LibraryLock());
    if (index < 0 || index >= g_errorCount || index >= kMaxRecords) return 0;
    *record = g_errors[index];
    return 1;
}

void TestbedMaxSetIoErrorResult(uint16_t result)
{
    MsvcLock lock(LibraryLock());
    g_errorResult = result;
}

long TestbedMaxLiveDevices(void) { return g_liveDevices; }

const char* TestbedMaxLastBitmapIOCall(void) { return g_lastBaseCall; }

void TestbedMaxResetBmm(void)
{
    MsvcLock lock(LibraryLock());
    g_errorCount = 0;
    g_errorResult = 0x5A5A;
    g_lastBaseCall = "";
}
