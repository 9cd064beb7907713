#include "video_out.h"

#include <stdint.h>
#include <string.h>

#include <new>

#include "color_rule.h"
#include "convert/convert.h"
#include "fourcc.h"
#include "hal/hal_convert.h"
#include "video_out_hal.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "watch/frame_guard.h"
#include "watch/host_window_watch.h"

namespace {

// The host's error number for a failed image operation.
constexpr int kImageIOError = 12;
// CConvert::Output's placement: scaled into the device frame, keeping the pixel aspect.
constexpr DWORD kScaleFixAspect = 0x20;

template <class T>
void Release(T*& object)
{
    if (object) object->Release();
    object = nullptr;
}

}  // namespace

CVideoOut::CVideoOut()
{
    // bmm.dll makes the BitmapIO part (fields, interface table, its own slot
    // table) before the device's slot table replaces that.
    BitmapIOConstructor(this);
    slots = &kVideoOutSlots;
    frame_ = nullptr;
}

CVideoOut* CVideoOut::Create() { return new (std::nothrow) CVideoOut; }

void* CVideoOut::Destroy(unsigned flags)
{
    ReleaseFrame();
    BitmapIODestructor(this);
    if (flags & 1) ::operator delete(this);
    return this;
}

BMMRES CVideoOut::ReportError(BitmapInfo* info)
{
    return BitmapIOProcessImageIOError(this, info, kImageIOError);
}

void CVideoOut::ReleaseFrame() { Release(frame_); }

BMMRES CVideoOut::OpenOutput(BitmapInfo* info, HostBitmap* bitmap)
{
    // The host's report reads the description it is given: without one from
    // the caller it gets the device's own (still empty) copy.
    BitmapInfo* const named = info ? info : &bi;
    if (openMode != kBitmapIONotOpen) return ReportError(named);
    if (!bitmap || !info) return ReportError(named);

    // From here on the device's own copy is what errors report, and the
    // device stays open for output whatever follows.
    BitmapInfoCopyImageInfo(&bi, info);
    map = bitmap;
    openMode = kBitmapIOOpenForOutput;

    bool started;
    {
        CFrameGuard guard;
        started = StartOutput(bi.width, bi.height);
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
    if (static_cast<uint64_t>(width) * sizeof(BmmColorFl) > INT32_MAX) return false;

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
    const unsigned width = bi.width;
    const unsigned height = bi.height;
    BYTE* const pixels = frame_->GetData();
    // The image's own pitch: never assume lines of exactly width x 4 bytes.
    const int pitch = frame_->GetPitch();
    BmmColorFl* const line = new (std::nothrow) BmmColorFl[width];
    if (!line) return false;

    bool read = true;
    for (unsigned y = 0; y < height && read; ++y) {
        HostBitmapStorage* storage = map->storage;
        read = storage && storage->slots->getPixels(storage, 0, y, width, line) != 0;
        if (!read) break;
        BYTE* out = pixels + static_cast<ptrdiff_t>(pitch) * y;
        for (unsigned x = 0; x < width; ++x, out += 4) {
            out[0] = FloatToByte(line[x].b);
            out[1] = FloatToByte(line[x].g);
            out[2] = FloatToByte(line[x].r);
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

int CVideoOut::Close(int)
{
    ReleaseFrame();
    return 1;
}
