// bmm.dll of the testbed: the bitmap device base with the host's own
// operations, the image description, and a ProcessImageIOError that records
// which description it was given.
#include <string.h>

#include <vector>

#include "bitmap_io.h"
#include "library_lock.h"
#include "testbed_max.h"

namespace {
std::vector<TestbedMaxIoError>& Errors()
{
    static auto* errors = new std::vector<TestbedMaxIoError>;
    return *errors;
}
BMMRES g_errorResult = 0x5A5A;
LONG g_liveDevices = 0;
}  // namespace

BitmapInfo::BitmapInfo() : hostData(), width_(0), height_(0), hostTail() {}

void BitmapInfo::CopyImageInfo(const BitmapInfo* from)
{
    if (from && from != this) memcpy(static_cast<void*>(this), from, sizeof *this);
}

BitmapIO::BitmapIO() : hostFields_(), map(nullptr), hostField24_(0), openMode(kBitmapIOClosed),
    hostFields32_()
{
    InterlockedIncrement(&g_liveDevices);
}

BitmapIO::~BitmapIO() { InterlockedDecrement(&g_liveDevices); }

// The host's defaults for the operations a device may leave alone.
BOOL BitmapIO::ShowImage(HWND, BitmapInfo*) { return FALSE; }
void BitmapIO::GetCfgFilename(char* filename)
{
    if (filename) filename[0] = 0;
}
BOOL BitmapIO::ReadCfg() { return FALSE; }
void BitmapIO::WriteCfg() {}
BOOL BitmapIO::ValidatePiData(BitmapInfo*) { return FALSE; }
DWORD BitmapIO::ChannelsRequired() { return 0; }
BMMRES BitmapIO::GetImageInfoDlg(HWND, BitmapInfo*, const char*) { return 0; }
BMMRES BitmapIO::GetImageName(BitmapInfo*, char* filename)
{
    if (filename) filename[0] = 0;
    return 0;
}
void* BitmapIO::GetPaviFile(BitmapInfo*) { return nullptr; }
int BitmapIO::EvalMatch(const char*) { return 0; }

BMMRES BitmapIO::ProcessImageIOError(BitmapInfo* info, int error)
{
    EnterCriticalSection(LibraryLock());
    Errors().push_back({this, info, error});
    const BMMRES result = g_errorResult;
    LeaveCriticalSection(LibraryLock());
    return result;
}

int TestbedMaxIoErrorCount(void)
{
    EnterCriticalSection(LibraryLock());
    const int n = static_cast<int>(Errors().size());
    LeaveCriticalSection(LibraryLock());
    return n;
}

TestbedMaxIoError TestbedMaxIoErrorAt(int index)
{
    TestbedMaxIoError record = {nullptr, nullptr, -1};
    EnterCriticalSection(LibraryLock());
    if (index >= 0 && index < static_cast<int>(Errors().size())) record = Errors()[index];
    LeaveCriticalSection(LibraryLock());
    return record;
}

void TestbedMaxSetIoErrorResult(BMMRES result) { g_errorResult = result; }

LONG TestbedMaxLiveDevices(void) { return g_liveDevices; }

void TestbedMaxResetBmm(void)
{
    EnterCriticalSection(LibraryLock());
    Errors().clear();
    g_errorResult = 0x5A5A;
    LeaveCriticalSection(LibraryLock());
}
