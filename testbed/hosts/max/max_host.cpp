/*
 * Runs a host process: a main window on its own thread, a loaded plug-in library, and calls into
 * that plug-in made through the host-calls library. MaxHost makes the window before loading the
 * plug-in, then runs or posts work onto the window's thread; one auto-reset event and
 * postedResult_ carry the result of one posted job at a time. FloatBitmap wraps a host bitmap and
 * writes RGBA floats straight into its pixel storage. HostDevice forwards slot calls on a plug-in
 * device and counts those whose stack did not balance. FindAboutBox stops a window enumeration at
 * the About box.
 */
#include "max_host.h"

#include <string.h>

MaxHost::~MaxHost()
{
    // The window thread is stopped first, because posted work calls SetEvent(posted_) and runs
    // plug-in code, and both the event and the library are released after this.
    window_.reset();  // closes the window and ends its thread
    if (posted_) CloseHandle(posted_);
    // The plug-in pins itself; the host lets go of its own load only.
    if (plugin_) FreeLibrary(plugin_);
}

bool MaxHost::Start(const wchar_t* plugin)
{
    // The event is auto-reset, unnamed and starts unsignalled; it is made before the window so it
    // exists even when Start returns false.
    posted_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    // The window comes before LoadLibraryW, so the plug-in can find the main window while it
    // loads.
    window_ = std::make_unique<HostMainWindow>("3DSMAX", "Untitled - testbed", 800, 600);
    if (!window_->hwnd()) return false;
    plugin_ = LoadLibraryW(plugin);
    return plugin_ != nullptr;
}

INT_PTR MaxHost::RunOnWindowThread(INT_PTR (*work)(void*), void* argument)
{
    return window_->Run([work, argument] { return work(argument); });
}

void MaxHost::PostToWindowThread(INT_PTR (*work)(void*), void* argument)
{
    // The event is cleared first, so a signal left by an earlier posted job that nobody waited for
    // cannot end the next wait early.
    ResetEvent(posted_);
    window_->Post([this, work, argument] {
        // The result is stored before the signal, so WaitPosted reads it only once it is written;
        // a second post before the wait overwrites it.
        postedResult_ = work(argument);
        SetEvent(posted_);
    });
}

INT_PTR MaxHost::WaitPosted()
{
    // The wait lasts at most 10 seconds; on a timeout the value returned is whatever postedResult_
    // held before (0 if nothing ever finished).
    WaitForSingleObject(posted_, 10000);
    return postedResult_;
}

void MaxHost::CloseWindow()
{
    if (window_) window_->Close(10000);
}

MaxSlotResult MaxHost::CallExport(const char* name, const std::vector<uint32_t>& args,
                                  bool* found) const
{
    MaxSlotResult result = {};
    // The result starts zeroed; found reflects whether the host side reported the export as
    // present.
    const int known = MaxHostCallExport(plugin_, name, args.data(), static_cast<int>(args.size()),
                                        &result);
    if (found) *found = known != 0;
    return result;
}

MaxSlotResult CallSlot(void* object, int slot, const std::vector<uint32_t>& args)
{
    MaxSlotResult result = {};
    MaxHostCallSlot(object, slot, args.data(), static_cast<int>(args.size()), &result);
    return result;
}

FloatBitmap::FloatBitmap(int width, int height)
    : width_(width), height_(height), map_(MaxHostNewBitmap(width, height)),
      pixels_(map_ ? MaxHostBitmapPixels(map_) : nullptr)
{
}

FloatBitmap::~FloatBitmap()
{
    if (map_) MaxHostFreeBitmap(map_);
}

void FloatBitmap::Set(int x, int y, float r, float g, float b, float a)
{
    float* p = Pixel(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

MaxSlotResult HostDevice::Call(int slot, const std::vector<uint32_t>& args)
{
    const MaxSlotResult result = CallSlot(device_, slot, args);
    // Any nonzero stackError counts once, whatever its size.
    if (result.stackError != 0) ++unbalanced_;
    return result;
}

// Slot 12 gets the parent window as one 32-bit word, and the low EAX is widened to INT_PTR.
INT_PTR HostDevice::ShowAbout(HWND parent) { return static_cast<INT_PTR>(Call(12, {Arg(parent)}).eax); }

void HostDevice::Delete()
{
    MaxHostDeleteDevice(device_);
    // The pointer is cleared because the object behind it has been freed.
    device_ = nullptr;
}

BOOL CALLBACK FindAboutBox(HWND window, LPARAM found)
{
    char title[64] = "";
    // Titles longer than 63 characters are cut off and so never match; TRUE keeps enumerating, and
    // FALSE stops after the match is stored.
    GetWindowTextA(window, title, sizeof title);
    if (strcmp(title, "Quorvex Video Output Plug-in") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}
