#include "max_host.h"

#include <string.h>

namespace {

constexpr UINT kRunWork = WM_APP + 1;
constexpr UINT kPostWork = WM_APP + 2;
constexpr char kWindowClass[] = "3DSMAX";

struct Work {
    INT_PTR (*work)(void*);
    void* argument;
};

}  // namespace

MaxHost::~MaxHost()
{
    if (thread_) CloseWindow();
    if (ready_) CloseHandle(ready_);
    if (posted_) CloseHandle(posted_);
    // The plug-in pins itself; the host lets go of its own load only.
    if (plugin_) FreeLibrary(plugin_);
}

bool MaxHost::Start(const wchar_t* plugin)
{
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    posted_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, WindowThread, this, 0, &threadId_);
    if (!thread_) return false;
    WaitForSingleObject(ready_, INFINITE);
    if (!window_) return false;
    plugin_ = LoadLibraryW(plugin);
    return plugin_ != nullptr;
}

DWORD WINAPI MaxHost::WindowThread(void* self)
{
    auto* host = static_cast<MaxHost*>(self);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    host->window_ = CreateWindowExA(0, kWindowClass, "Untitled - testbed", WS_OVERLAPPEDWINDOW,
                                    0, 0, 800, 600, nullptr, nullptr, wc.hInstance, host);
    SetEvent(host->ready_);
    if (!host->window_) return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

LRESULT CALLBACK MaxHost::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        break;
    case kRunWork: {
        auto* work = reinterpret_cast<Work*>(lParam);
        return work->work(work->argument);
    }
    case kPostWork: {
        auto* host = reinterpret_cast<MaxHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        auto* work = reinterpret_cast<Work*>(lParam);
        host->postedResult_ = work->work(work->argument);
        delete work;
        SetEvent(host->posted_);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

ClassDesc* MaxHost::Descriptor(int i) const
{
    auto libClassDesc = Export<ClassDesc* (*)(int)>("LibClassDesc");
    return libClassDesc ? libClassDesc(i) : nullptr;
}

INT_PTR MaxHost::RunOnWindowThread(INT_PTR (*work)(void*), void* argument)
{
    Work w = {work, argument};
    return SendMessageA(window_, kRunWork, 0, reinterpret_cast<LPARAM>(&w));
}

void MaxHost::PostToWindowThread(INT_PTR (*work)(void*), void* argument)
{
    ResetEvent(posted_);
    PostMessageA(window_, kPostWork, 0, reinterpret_cast<LPARAM>(new Work{work, argument}));
}

INT_PTR MaxHost::WaitPosted()
{
    WaitForSingleObject(posted_, 10000);
    return postedResult_;
}

void MaxHost::CloseWindow()
{
    if (!thread_) return;
    PostMessageA(window_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, 10000);
    CloseHandle(thread_);
    thread_ = nullptr;
}

SlotCall HostDevice::Call(int slot, std::initializer_list<DWORD> args)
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
