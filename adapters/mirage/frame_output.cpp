// Sequences and frames: configure the device for the host's frame, build the
// frame image, and per frame copy, convert and commit.
#include <cstring>

#include "host_pixels.h"
#include "mirage_state.h"
#include "plugin_exports.h"
#include "project_format.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_format.h"
#include "watch/frame_guard.h"
#include "watch/host_window_watch.h"

namespace {

constexpr int kConfigureFlags = 0x40000;

// The host frame of this call can be copied into the frame image: it has
// pixels, a usable layout, and the size the sequence started with.
bool HostFrameMatches(const PluginContext* ctx, IVrxImage* frameImage)
{
    if (!HostFrameUsable(ctx) || !ctx->image || !ctx->image->pixels) return false;
    SIZE size = {};
    frameImage->GetSize(&size);
    return size.cx == ctx->width && size.cy == ctx->height;
}

}  // namespace

HRESULT BuildSourceImage(int width, int height, DWORD fourcc)
{
    IVrxFormat* modeFormat = nullptr;
    HRESULT hr = g_hal->GetFormat(&modeFormat);
    if (FAILED(hr)) {
        if (modeFormat) modeFormat->Release();
        return hr;
    }
    IVrxFormat* clone = nullptr;
    hr = modeFormat->Clone(&clone);
    if (FAILED(hr)) {
        if (clone) clone->Release();
        modeFormat->Release();
        return hr;
    }
    clone->SetFourCC(fourcc);
    clone->SetBitCount(32);
    clone->SetSize(width, height);
    clone->SetRect(0, 0, width, height);
    int aspect[2] = {1, 1};
    g_hal->GetPixelAspect(width, height, aspect);
    clone->SetAspect(aspect[0], aspect[1]);
    hr = g_hal->CreateImage(clone, 1, &g_hal->m_frameImage);
    clone->Release();
    modeFormat->Release();
    return hr;
}

extern "C" int __cdecl PI_SequenceStart(PluginContext* ctx, int /*arg*/)
{
    CFrameGuard guard;
    if (!g_hal || !g_outputEnabled) return 0;
    if (!HostFrameUsable(ctx)) return 0;
    // Output is asked for before the device is configured: the watch records
    // it as on even while the device is still closed.
    if (!g_hostWindowWatch.SetOutputActive(1)) return 0;
    Rational rate, aspect;
    GetProjectFormat(ctx, &rate, &aspect);
    if (!g_hal->Start(kConfigureFlags, ctx->width, ctx->height, &rate, &aspect, 1)) return 0;
    return BuildSourceImage(ctx->width, ctx->height, GetHostFourCC(ctx)) >= 0 ? 1 : 0;
}

extern "C" int __cdecl PI_Work(PluginContext* ctx)
{
    CFrameGuard guard;
    if (!g_hal) return 0;
    IVrxImage* frameImage = g_hal->m_frameImage;
    if (!frameImage || !HostFrameMatches(ctx, frameImage)) return 0;

    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;
    int result = 0;
    EnterCriticalSection(&g_adapterLock);
    CopyHostPixels(ctx, frameImage);
    if (g_hal->GetBuffers(&video, &aux) >= 0 && g_hal->Output(frameImage, video, ScalingMode()) >= 0) {
        BYTE* data = aux ? aux->GetData() : nullptr;
        if (data) memset(data, 0, aux->GetSize());
        g_hal->Commit();  // a failed commit is not reported
        result = 1;
    }
    LeaveCriticalSection(&g_adapterLock);
    if (video) video->Release();
    if (aux) aux->Release();
    return result;
}

extern "C" void __cdecl PI_SequenceFinish(PluginContext* /*ctx*/)
{
    CFrameGuard guard;
    if (g_hal && g_hal->m_frameImage) {
        g_hal->m_frameImage->Release();
        g_hal->m_frameImage = nullptr;
    }
}

int SendCurrentFrame(PluginContext* ctx)
{
    CFrameGuard guard;
    if (!g_outputEnabled) return 0;
    if (!PI_SequenceStart(ctx, 1)) return 0;
    PI_Work(ctx);
    PI_SequenceFinish(ctx);
    return 1;
}
