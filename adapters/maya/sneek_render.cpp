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

    // Held to the end: the watch's teardown waits for this frame, and a
    // second render thread of this process waits before it configures.
    CFrameGuard frame;
    CMayaHal* hal = g_hal;
    if (!hal) return false;
    int reopened = 0;
    if (!hal->Configure(kConfigureFlags, image.width, image.height, nullptr, nullptr, 1,
                        &reopened))
        return false;
    if (!static_cast<CConvert*>(hal)->Start(reopened)) return false;

    LockRender();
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
