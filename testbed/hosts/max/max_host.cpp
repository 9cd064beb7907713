#include "max_host.h"

#include <string.h>

MaxHost::~MaxHost()
{
    window_.reset();  // closes the window and ends its thread
    if (posted_) CloseHandle(posted_);
    // The plug-in pins itself; the host lets go of its own load only.
    if (plugin_) FreeLibrary(plugin_);
}

bool MaxHost::Start(const wchar_t* plugin)
{
    posted_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    window_ = std::make_unique<HostMainWindow>("3DSMAX", "Untitled - testbed", 800, 600);
    if (!window_->hwnd()) return false;
    plugin_ = LoadLibraryW(plugin);
    return plugin_ != nullptr;
}

ClassDesc* MaxHost::Descriptor(int i) const
{
    auto libClassDesc = Export<ClassDesc* (*)(int)>("LibClassDesc");
    return libClassDesc ? libClassDesc(i) : nullptr;
}

INT_PTR MaxHost::RunOnWindowThread(INT_PTR (*work)(void*), void* argument)
{
    return window_->Run([work, argument] { return work(argument); });
}

void MaxHost::PostToWindowThread(INT_PTR (*work)(void*), void* argument)
{
    ResetEvent(posted_);
    window_->Post([this, work, argument] {
        postedResult_ = work(argument);
        SetEvent(posted_);
    });
}

INT_PTR MaxHost::WaitPosted()
{
    WaitForSingleObject(posted_, 10000);
    return postedResult_;
}

void MaxHost::CloseWindow()
{
    if (window_) window_->Close(10000);
}

SlotCall HostDevice::Call(int slot, std::initializer_list<uint32_t> args)
{
    const SlotCall result = CallMemberSlot(device_, slot, args);
    if (result.stackMoved != 0) ++unbalanced_;
    return result;
}

BOOL CALLBACK FindAboutBox(HWND window, LPARAM found)
{
    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    if (strcmp(title, "Quorvex Video Output Plug-in") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void* CreateDeviceObject(ClassDesc* descriptor)
{
    return CallMemberSlot(descriptor, 2, {0}).Pointer<void>();
}
