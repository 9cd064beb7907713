#include "video_out.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "combustion_hal.h"
#include "hal/hal_convert.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_image.h"
#include "watch/frame_guard.h"

CVideoOut* g_currentVideoOut = nullptr;
const char kVideoOutName[] = "Quorvex Video Out";

namespace {

// combustion's pixels: R, G, B and an unread fourth byte, top row first,
// shown fitted to the frame's pixel aspect.
constexpr DWORD kCombustionPixelFlags = 0x2A;  // PixelOrderRgba | OutputHasAlpha | ScaleFixAspect
constexpr int kCombustionBitsPerPixel = 32;

// The device opens at this size on the first Initialize.
constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;

// A record whose pixel block can be read: pixels given, and a size of at
// least one pixel whose byte count fits the converter's 32-bit arithmetic.
bool IsShowable(const FrameBufferImage* image)
{
    if (!image || !image->pixels) return false;
    if (image->width <= 0 || image->height <= 0) return false;
    return static_cast<uint64_t>(image->width) * static_cast<uint64_t>(image->height) * 4 <=
           static_cast<uint64_t>(INT32_MAX);
}

// Configures for the size and lets the converter drop what it cached for the
// old one when the device was reopened. A failed configure is not reported.
void ConfigureFor(CHalConvert* hal, int width, int height)
{
    int reopened = 0;
    if (hal->Configure(0, width, height, nullptr, nullptr, 1, &reopened))
        static_cast<CConvert*>(hal)->Start(reopened);
}

// Every byte of the auxiliary buffer, the last one to three included.
void ZeroAuxBuffer(IVrxBuffer* aux)
{
    if (!aux) return;
    BYTE* data = aux->GetData();
    if (data) std::memset(data, 0, aux->GetSize());
}

}  // namespace

CVideoOut::CVideoOut() { g_currentVideoOut = this; }

CVideoOut::~CVideoOut() { g_currentVideoOut = nullptr; }

const char* CVideoOut::GetName() { return kVideoOutName; }

bool CVideoOut::Initialize()
{
    OutputDebugStringA("Initialize\n");
    CFrameGuard guard;
    if (!g_hal && CreateHal()) ConfigureFor(g_hal, kInitialWidth, kInitialHeight);
    // Through the slot, as the host would: a derived Clear is the one called.
    static_cast<FrameBufferInterface*>(this)->Clear();
    return true;
}

void CVideoOut::Finalize() { OutputDebugStringA("Finalize\n"); }

bool CVideoOut::GetFlagA() { return false; }

bool CVideoOut::GetFlagB() { return false; }

void CVideoOut::Notify() {}

int CVideoOut::GetValue(int) { return 0; }

void CVideoOut::ShowFrame(FrameBufferImage* image, int, int, int, int, int)
{
    CFrameGuard guard;
    CHalConvert* hal = UsableHal();
    if (!hal) return;  // before the record is looked at
    if (!IsShowable(image)) return;
    const int width = image->width;
    const int height = image->height;
    const void* pixels = image->pixels;
    ConfigureFor(hal, width, height);  // on failure the frame is still tried

    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    if (SUCCEEDED(hal->GetBuffers(&video, &aux))) {
        int aspect[2] = {1, 1};
        hal->GetPixelAspect(width, height, aspect);
        // Committed whatever the conversion gives: the frame then shows what
        // the device handed out.
        static_cast<CConvert*>(hal)->OutputPixels(video, pixels, width, height, aspect[0],
                                                  aspect[1], kCombustionPixelFlags,
                                                  kCombustionBitsPerPixel);
        ZeroAuxBuffer(aux);
        hal->Commit();
    }
    if (aux) aux->Release();
    if (video) video->Release();
}

int CVideoOut::Clear()
{
    OutputDebugStringA("Clear\n");
    CFrameGuard guard;
    CHalConvert* hal = UsableHal();
    if (!hal) return 0;  // nothing was cleared
    return hal->Blank();
}

int CVideoOut::SetValuePair(int first, int second)
{
    m_first = first;
    m_second = second;
    return first;
}

int CVideoOut::ResetValuePair()
{
    m_first = -1;
    m_second = -1;
    return -1;
}

void CVideoOut::NotifyValue(int) {}

void CVideoOut::Destroy() { static_cast<FrameBufferInterface*>(this)->DeletingDestructor(1); }

// The host's deleting destructor: bit 0 of flags frees the memory too.
void CVideoOut::DeletingDestructor(unsigned int flags)
{
    this->~CVideoOut();
    if (flags & 1) ::operator delete(this);
}
