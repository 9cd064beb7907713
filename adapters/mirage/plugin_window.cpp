// Opening and closing the plug-in, its parameter window, its preferences and
// the host's messages.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "host_services.h"
#include "mirage_state.h"
#include "plugin_exports.h"
#include "watch/frame_guard.h"
#include "watch/host_window_watch.h"

namespace {

const char kIdentifier[16] = "QuorvexVideoOut";
constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 0;

// The control state sent for a check box: CheckState picks kCheckOn for a set flag and kCheckOff
// otherwise.
constexpr int kCheckOff = 0x40000;
constexpr int kCheckOn = 0x40080;

enum ControlId {
    kControlFixAspect = 10,  // no such control in the window; its event is answered all the same
    kControlMaximize = 11,
    kControlOutput = 12,
    kControlPreview = 13,
    kControlFrame = 14,
};

enum HostMessageCode {
    // This message's data[4] is saved as the "Open" preference; a non-zero value makes the next
    // PI_Open reopen the window.
    kMsgWindowClosing = 101,
    kMsgShowFrame = 110,
    kMsgControl = 201,
    // Handled exactly like kMsgShowFrame.
    kMsgShowFrameToo = 1007,
};

int CheckState(int flag) { return flag ? kCheckOn : kCheckOff; }

// A preference as text: non-zero when it reads as a non-zero number.
bool ReadFlagPref(PluginContext* ctx, const char* key)
{
    // Starts as "0" so that a read which writes nothing still parses as 0. The forced NUL at 255
    // bounds atoi even if the host fills the buffer.
    char value[256] = "0";
    HostReadPref(ctx, ctx->identifier, key, value, "0", 255);
    value[255] = '\0';
    return atoi(value) != 0;
}

void WriteFlagPref(PluginContext* ctx, const char* key, int value)
{
    char text[16];
    // An int in %d needs at most 11 characters plus the NUL, so 16 bytes always fit.
    snprintf(text, sizeof text, "%d", value);
    HostWritePref(ctx, ctx->identifier, key, text);
}

// A check box flipped from the window: the new state shown in the window when
// it is open, and the current frame shown with it.
void ToggleAndShow(PluginContext* ctx, int* flag, int id)
{
    {
        // Only the flip runs under the guard. The window update and SendCurrentFrame, which takes
        // the guard itself, come after it.
        CFrameGuard guard;
        *flag = !*flag;
    }
    if (g_paramWindow) HostSetControlState(ctx, g_paramWindow, id, CheckState(*flag));
    SendCurrentFrame(ctx);
}

void ToggleOutput(PluginContext* ctx)
{
    // Held across the whole switch, so the flag, the blanking and the watch's output state change
    // with no frame operation in between.
    CFrameGuard guard;
    g_outputEnabled = !g_outputEnabled;
    if (g_paramWindow) HostSetControlState(ctx, g_paramWindow, kControlOutput, CheckState(g_outputEnabled));
    if (g_outputEnabled) {
        // Turning on marks output active before the frame is sent. Turning off blanks the device
        // first and only then marks output inactive.
        g_hostWindowWatch.SetOutputActive(1);
        SendCurrentFrame(ctx);
    } else {
        if (g_hal) g_hal->Blank();
        g_hostWindowWatch.SetOutputActive(0);
    }
}

}  // namespace

extern "C" int __cdecl PI_Open(PluginContext* ctx)
{
    // The identifier is also the preference section that ReadFlagPref and WriteFlagPref pass, so
    // it must be set before the reads below.
    memcpy(ctx->identifier, kIdentifier, sizeof kIdentifier);
    ctx->versionMajor = kVersionMajor;
    ctx->versionMinor = kVersionMinor;
    ctx->clearedAtOpenA = 0;
    ctx->clearedAtOpenB = 0;

    {
        CFrameGuard guard;
        // The HAL is made once per process, and a later PI_Open reuses it. The watch gets
        // DeleteHalCallback and the HAL so its teardown can delete both. g_adapterLock is
        // initialised here because it lives exactly as long as g_hal.
        if (!g_hal) {
            CMirageHal* hal = new (std::nothrow) CMirageHal;
            if (!hal) return 0;
            g_hal = hal;
            g_hostWindowWatch.SetReleaseCallback(DeleteHalCallback, 0);
            g_hostWindowWatch.SetHal(g_hal);
            g_hal->SetConvert(static_cast<CConvert*>(g_hal));
            InitializeCriticalSection(&g_adapterLock);
        }
    }

    const bool fixAspect = ReadFlagPref(ctx, "FixAspect");
    const bool forceFit = ReadFlagPref(ctx, "ForceFit");
    const bool open = ReadFlagPref(ctx, "Open");
    // Preferences can only turn flags on. A stored 0 keeps the current value, so FixAspect stays
    // at its default 1 either way.
    if (fixAspect) g_fixAspect = 1;
    if (forceFit) g_forceFit = 1;
    // When "Open" was saved non-zero at the last close, the parameter window is reopened now.
    if (open) PI_Parameters(ctx, 0);
    return 1;
}

extern "C" int __cdecl PI_Close(PluginContext* ctx)
{
    HostCall329(ctx);
    // The handle is cleared when the host reports the window closed.
    return g_paramWindow ? HostCloseWindow(ctx, g_paramWindow) : 0;
}

extern "C" int __cdecl PI_About(PluginContext* ctx)
{
    char text[512];
    snprintf(text, sizeof text,
             "Quorvex Video Out Plugin.  Ver. %d.%02d\n"
             "Copyright (C) Quorvex Co., Ltd.\n"
             "All rights reserved.\n",
             ctx->versionMajor, ctx->versionMinor);
    return HostMessage(ctx, text);
}

extern "C" int __cdecl PI_Parameters(PluginContext* ctx, int arg)
{
    // Only arg 0 opens or raises the window; any other value returns 0 and does nothing.
    if (arg) return 0;
    if (g_paramWindow) {
        // An open window is raised rather than opened a second time.
        HostShowWindow(ctx, g_paramWindow);
        return 1;
    }
    const int window = HostOpenWindow(ctx, 185, 100, 0, 0, 0, 8);
    // On failure g_paramWindow stays 0, so the next call tries again.
    if (!window) {
        HostMessage(ctx, "Can't open");
        return 0;
    }
    g_paramWindow = window;
    HostSetWindowTitle(ctx, window, "Quorvex Video Out");
    HostAddControl(ctx, window, 9, 15, 166, 0, kControlPreview, 0x2001, "Preview Sequence");
    HostSetControlHelp(ctx, window, kControlPreview, "Preview Selected Frames");
    HostAddControl(ctx, window, 5, 45, 175, 52, kControlFrame, 0x400004, "");
    // The check boxes open showing the current flags. Only Output and Maximize get controls;
    // FixAspect has none.
    HostAddControl(ctx, window, 150, 55, 180, 0, kControlOutput, CheckState(g_outputEnabled),
                   "Enable Video Output");
    HostSetControlHelp(ctx, window, kControlOutput, "Enable/Disable Video Output");
    HostAddControl(ctx, window, 150, 80, 180, 0, kControlMaximize, CheckState(g_forceFit), "Maximize");
    HostSetControlHelp(ctx, window, kControlMaximize, "Maxmize image to fix the screen");
    return 1;
}

extern "C" int __cdecl PI_Start(PluginContext* /*ctx*/, int /*a*/, int /*b*/, int /*c*/, int /*d*/)
{
    return 1;
}

extern "C" void __cdecl PI_Finish(PluginContext* /*ctx*/) {}

extern "C" int __cdecl PI_Msg(PluginContext* ctx, int message, int /*arg*/, int* data)
{
    switch (message) {
    case kMsgWindowClosing:
        // data[4] is read below, so a null block is ignored.
        if (!data) break;
        // Clearing the handle lets PI_Parameters open a fresh window and stops the toggles from
        // updating a closed one.
        g_paramWindow = 0;
        WriteFlagPref(ctx, "Open", data[4]);
        WriteFlagPref(ctx, "FixAspect", g_fixAspect);
        WriteFlagPref(ctx, "ForceFit", g_forceFit);
        break;
    case kMsgControl:
        if (!data) break;
        switch (data[0]) {
        // A placement toggle resends the current frame. The output toggle is separate because
        // turning it off must blank the device instead.
        case kControlFixAspect: ToggleAndShow(ctx, &g_fixAspect, kControlFixAspect); break;
        case kControlMaximize: ToggleAndShow(ctx, &g_forceFit, kControlMaximize); break;
        case kControlOutput: ToggleOutput(ctx); break;
        case kControlPreview: HostPreviewSequence(ctx); break;
        default: break;
        }
        break;
    case kMsgShowFrame:
    case kMsgShowFrameToo: SendCurrentFrame(ctx); break;
    default: break;
    }
    // Every message gets 1, whether it was handled or not.
    return 1;
}
