#include "sneek_render.h"

#include <new>

#include "executable_name.h"
#include "hal/hal_frame.h"
#include "maya_hal.h"
#include "render_image.h"
#include "render_lock.h"
#include "watch/frame_guard.h"
#include "watch/host_window_watch.h"

namespace {

constexpr int kConfigureFlags = 0x40000;
// PixelOrderBgra | OutputBottomUp | OutputHasAlpha | ScaleFixAspect
constexpr DWORD kHostPixelFlags = 0x2D;

// One image at a time in this process, from its configure to its output, so
// that a second render thread cannot reconfigure the device between them.
// Only render threads take it: the host window's thread never waits here.
// Made at load and never deleted, like the frame guard.
class RenderTurn {
public:
    RenderTurn() { InitializeCriticalSection(&section_); }

    class Hold {
    public:
        explicit Hold(RenderTurn& turn) : turn_(turn) { EnterCriticalSection(&turn_.section_); }
        ~Hold() { LeaveCriticalSection(&turn_.section_); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        RenderTurn& turn_;
    };

private:
    CRITICAL_SECTION section_;
};

RenderTurn g_renderTurn;

}  // namespace

CSneekRender g_sneekRender;

int CSneekRender::CreateHal()
{
    CFrameGuard frame;  // g_hal is shared with the watch's teardown
    if (g_hal) return 1;
    g_hal = new (std::nothrow) CMayaHal;
    if (!g_hal) return 0;
    g_hostWindowWatch.SetReleaseCallback(DeleteHalCallback, 0);
    g_hostWindowWatch.SetHal(g_hal);
    g_hal->SetConvert(static_cast<CConvert*>(g_hal));
    InitializeCriticalSection(&g_adapterLock);
    return 1;
}

bool CSneekRender::renderCallback(const void* record)
{
    if (!IsMayaExecutable()) return false;
    RenderImage image;
    if (!ReadRenderImage(record, &image)) return false;

    RenderTurn::Hold turn(g_renderTurn);
    CMayaHal* hal;
    {
        // The watch's teardown waits for the configure and the start.
        CFrameGuard frame;
        hal = g_hal;
        if (!hal) return false;
        int reopened = 0;
        if (!hal->Configure(kConfigureFlags, image.width, image.height, nullptr, nullptr, 1,
                            &reopened))
            return false;
        if (!static_cast<CConvert*>(hal)->Start(reopened)) return false;
    }

    // Another process may hold the render lock for as long as it renders:
    // wait for it outside the frame guard, which the host window's thread
    // takes for activation and teardown. Then look at the HAL again: the
    // window may have been destroyed meanwhile.
    LockRender();
    CFrameGuard frame;
    if (g_hal != hal) {
        UnlockRender();
        return false;
    }
    bool result = true;
    CHalFrame buffers;
    if (!g_hostWindowWatch.SetOutputActive(1)) {
        result = false;
    } else if (FAILED(buffers.Get(hal))) {
        result = false;
    } else {
        int aspect[2] = {1, 1};
        CHal::GetPixelAspect(image.width, image.height, aspect);
        if (FAILED(hal->OutputPixels(buffers.video, image.pixels, image.width, image.height,
                                     aspect[0], aspect[1], kHostPixelFlags, 32))) {
            result = false;
        } else {
            buffers.ZeroAux();
            hal->Commit();  // a failed commit is not reported
        }
    }
    UnlockRender();
    buffers.Release();  // the auxiliary buffer, then the video frame
    return result;
}

bool CSneekRender::postProcessCallback(const void*) { return true; }
