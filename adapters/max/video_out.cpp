#include "video_out.h"

#include <stdint.h>
#include <string.h>

#include <new>

#include "about_box.h"
#include "color_rule.h"
#include "convert/convert.h"
#include "fourcc.h"
#include "hal/hal_convert.h"
#include "resource_ids.h"
#include "resource_text.h"
#include "video_out_hal.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "watch/frame_guard.h"
#include "watch/host_window_watch.h"

namespace {

// The host's error number for a failed image operation.
constexpr int kImageIOError = 12;
// The host's load status: this device reads nothing.
constexpr BMMRES kLoadRefused = 4;
// CConvert::Output's placement: scaled into the device frame, keeping the pixel aspect.
constexpr DWORD kScaleFixAspect = 0x20;
// The host hands out lines of four floats per pixel: red, green, blue, alpha.
constexpr unsigned kFloatsPerPixel = 4;

template <class T>
void Release(T*& object)
{
    if (object) object->Release();
    object = nullptr;
}

}  // namespace

CVideoOut::CVideoOut() = default;

CVideoOut::~CVideoOut() { ReleaseFrame(); }

void* CVideoOut::DestroyObject(unsigned int flags)
{
    this->~CVideoOut();
    if (flags & 1) ::operator delete(this);
    return this;
}

int CVideoOut::ExtCount() { return 0; }
const char* CVideoOut::Ext(int) { return nullptr; }
const char* CVideoOut::LongDesc() { return LoadResourceText(IDS_LONG_DESC); }
const char* CVideoOut::ShortDesc() { return LoadResourceText(IDS_CLASS_NAME); }
const char* CVideoOut::AuthorName() { return "Quorvex Co.,Ltd."; }
const char* CVideoOut::CopyrightMessage() { return "Copyright (C) Quorvex Co.,Ltd. All rights reserved."; }
unsigned int CVideoOut::Version() { return 100; }
int CVideoOut::Capability() { return 0x102; }
INT_PTR CVideoOut::ShowAbout(HWND parent) { return ShowAboutBox(parent); }
int CVideoOut::Slot14(DWORD, DWORD) { return 1; }
int CVideoOut::Slot15() { return 0; }
int CVideoOut::Slot16(DWORD) { return 1; }
int CVideoOut::Slot17(DWORD) { return 1; }
BMMRES CVideoOut::GetImageInfo(BitmapInfo*) { return 0; }

Bitmap* CVideoOut::Load(BitmapInfo*, Bitmap*, BMMRES* status)
{
    *status = kLoadRefused;
    return nullptr;
}

BMMRES CVideoOut::ReportError(BitmapInfo* info) { return ProcessImageIOError(info, kImageIOError); }

void CVideoOut::ReleaseFrame() { Release(frame_); }

BMMRES CVideoOut::OpenOutput(BitmapInfo* info, Bitmap* bitmap)
{
    // The host's report reads the description it is given: without one from
    // the caller it gets the device's own (still empty) copy.
    BitmapInfo* const named = info ? info : &bi;
    if (openMode != kBitmapIOClosed) return ReportError(named);
    if (!bitmap || !info) return ReportError(named);

    // From here on the device's own copy is what errors report, and the
    // device stays open for output whatever follows.
    bi.CopyImageInfo(info);
    map = bitmap;
    openMode = kBitmapIOOpenForOutput;

    bool started;
    {
        CFrameGuard guard;
        started = StartOutput(bi.Width(), bi.Height());
    }
    // Reported outside the guard: the host's report may need its window thread.
    return started ? 0 : ReportError(&bi);
}

bool CVideoOut::StartOutput(unsigned width, unsigned height)
{
    if (!g_hal) CreateHal();
    if (!g_hal) return false;
    // A frame without pixels, or one whose line buffer could not be sized,
    // is refused where a failed configure is.
    if (width == 0 || height == 0) return false;
    if (static_cast<uint64_t>(width) * kFloatsPerPixel * sizeof(float) > INT32_MAX) return false;

    if (!g_hal->Start(0, width, height, nullptr, nullptr, 1)) return false;

    IVrxFormat* modeFormat = nullptr;
    IVrxFormat* clone = nullptr;
    bool made = false;
    if (SUCCEEDED(g_hal->GetFormat(&modeFormat)) && SUCCEEDED(modeFormat->Clone(&clone))) {
        int aspect[2] = {1, 1};
        g_hal->GetPixelAspect(width, height, aspect);
        clone->SetFourCC(kFourccBgra);
        clone->SetBitCount(32);
        clone->SetSize(width, height);
        clone->SetRect(0, 0, width, height);
        clone->SetAspect(aspect[0], aspect[1]);
        clone->SetScanType(2);
        CConvert* convert = static_cast<CConvert*>(g_hal);
        made = SUCCEEDED(convert->CreateImage(clone, 1, &frame_)) && frame_;
        // The fourth byte of each pixel is never written: give it a defined value.
        if (made) memset(frame_->GetData(), 0, frame_->GetDataSize());
    }
    Release(clone);
    Release(modeFormat);
    return made;
}

BMMRES CVideoOut::Write(int)
{
    if (openMode != kBitmapIOOpenForOutput || !frame_) return ReportError(&bi);
    bool shown;
    {
        CFrameGuard guard;
        shown = ReadFrame() && ShowFrame();
    }
    return shown ? 0 : ReportError(&bi);
}

bool CVideoOut::ReadFrame()
{
    const unsigned width = bi.Width();
    const unsigned height = bi.Height();
    BYTE* const pixels = frame_->GetData();
    // The image's own pitch: never assume lines of exactly width x 4 bytes.
    const int pitch = frame_->GetPitch();
    float* const line = new (std::nothrow) float[width * kFloatsPerPixel];
    if (!line) return false;

    bool read = true;
    for (unsigned y = 0; y < height && read; ++y) {
        BitmapStorage* storage = map->storage;
        read = storage && storage->GetLinePixels(0, y, width, line) != 0;
        if (!read) break;
        BYTE* out = pixels + static_cast<ptrdiff_t>(pitch) * y;
        const float* in = line;
        for (unsigned x = 0; x < width; ++x, in += kFloatsPerPixel, out += 4) {
            out[0] = FloatToByte(in[2]);
            out[1] = FloatToByte(in[1]);
            out[2] = FloatToByte(in[0]);
        }
    }
    delete[] line;
    return read;
}

bool CVideoOut::ShowFrame()
{
    // No HAL registered (the host window is gone) gives 0.
    if (!g_hostWindowWatch.SetOutputActive(1) || !g_hal) return false;

    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    bool shown = false;
    if (SUCCEEDED(g_hal->GetBuffers(&video, &aux)) &&
        SUCCEEDED(static_cast<CConvert*>(g_hal)->Output(frame_, video, kScaleFixAspect))) {
        if (aux) memset(aux->GetData(), 0, aux->GetSize());
        g_hal->Commit();  // a failed commit is not reported
        shown = true;
    }
    Release(aux);
    Release(video);
    return shown;
}

BMMRES CVideoOut::Close(int)
{
    ReleaseFrame();
    return 1;
}
