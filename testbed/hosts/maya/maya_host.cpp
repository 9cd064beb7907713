#include "maya_host.h"

#include "maya/MObject.h"
#include "maya/MStatus.h"
#include "slot_call.h"
#include "testbed_maya_control.h"

namespace {

constexpr char kWindowClass[] = "TestbedHostMainWindow";
constexpr UINT kDestroyRequest = WM_APP + 1;

using PluginEntry = MStatus (*)(MObject);

template <class Fn>
Fn LibraryEntry(const wchar_t* library, const char* name)
{
    HMODULE module = GetModuleHandleW(library);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

MayaHost::~MayaHost()
{
    DestroyMainWindow();
    if (windowReady_) CloseHandle(windowReady_);
}

bool MayaHost::CreateMainWindow(const char* title)
{
    if (windowThread_) return window_ != nullptr;
    title_ = title;
    windowReady_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    windowThread_ = CreateThread(nullptr, 0, WindowThread, this, 0, nullptr);
    if (!windowThread_) return false;
    WaitForSingleObject(windowReady_, INFINITE);
    return window_ != nullptr;
}

DWORD WINAPI MayaHost::WindowThread(void* param)
{
    auto* self = static_cast<MayaHost*>(param);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    self->window_ = CreateWindowA(kWindowClass, self->title_.c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                                  640, 480, nullptr, nullptr, wc.hInstance, nullptr);
    SetEvent(self->windowReady_);
    if (!self->window_) return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == kDestroyRequest && msg.hwnd == nullptr) {
            DestroyWindow(self->window_);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

LRESULT CALLBACK MayaHost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void MayaHost::ActivateApp(bool active)
{
    if (window_) SendMessageA(window_, WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void MayaHost::BeginDestroyMainWindow()
{
    if (windowThread_) PostThreadMessageA(GetThreadId(windowThread_), kDestroyRequest, 0, 0);
}

bool MayaHost::WaitMainWindowGone(DWORD timeoutMs)
{
    if (!windowThread_) return true;
    if (WaitForSingleObject(windowThread_, timeoutMs) != WAIT_OBJECT_0) return false;
    CloseHandle(windowThread_);
    windowThread_ = nullptr;
    window_ = nullptr;
    return true;
}

void MayaHost::DestroyMainWindow()
{
    BeginDestroyMainWindow();
    WaitMainWindowGone(INFINITE);
}

bool MayaHost::Load(const wchar_t* path)
{
    if (plugin_) return true;
    plugin_ = LoadLibraryW(path);
    return plugin_ != nullptr;
}

void MayaHost::Unload()
{
    if (plugin_) FreeLibrary(plugin_);
    plugin_ = nullptr;
}

std::string MayaHost::ApiVersion() const
{
    const char* text = plugin_ ? reinterpret_cast<const char*>(
                                     GetProcAddress(plugin_, "MApiVersion"))
                               : nullptr;
    return text ? std::string(text) : std::string();
}

int MayaHost::Initialize(int objectId)
{
    auto entry = plugin_ ? reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(GetProcAddress(plugin_, "initializePlugin")))
                         : nullptr;
    if (!entry) return -1;
    MObject object;
    object.testbedSetId(objectId);
    return entry(object).statusCode();
}

int MayaHost::Uninitialize(int objectId)
{
    auto entry = plugin_ ? reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(
                               GetProcAddress(plugin_, "uninitializePlugin")))
                         : nullptr;
    if (!entry) return -1;
    MObject object;
    object.testbedSetId(objectId);
    return entry(object).statusCode();
}

std::vector<MayaHost::CallbackResult> MayaHost::Render(const MRenderData& data)
{
    std::vector<CallbackResult> results;
    const uint32_t argument = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&data));
    for (void* callback : Callbacks()) {
        const SlotCallResult render = CallSlot(callback, 2, argument);
        const SlotCallResult post = CallSlot(callback, 3, argument);
        results.push_back({(render.eax & 0xFF) != 0, (post.eax & 0xFF) != 0,
                           render.stackDelta == 0 && post.stackDelta == 0});
    }
    return results;
}

std::vector<std::string> MayaHost::Log()
{
    std::vector<std::string> lines;
    auto count = LibraryEntry<TestbedMayaLogCountFn>(L"Foundation.dll", "TestbedMayaLogCount");
    auto entry = LibraryEntry<TestbedMayaLogEntryFn>(L"Foundation.dll", "TestbedMayaLogEntry");
    if (!count || !entry) return lines;
    const int n = count();
    for (int i = 0; i < n; ++i) {
        char line[160];
        if (entry(i, line, sizeof line) >= 0) lines.emplace_back(line);
    }
    return lines;
}

void MayaHost::ClearLog()
{
    if (auto clear = LibraryEntry<TestbedMayaLogClearFn>(L"Foundation.dll", "TestbedMayaLogClear"))
        clear();
}

std::vector<void*> MayaHost::Callbacks()
{
    std::vector<void*> callbacks;
    auto count = LibraryEntry<TestbedMayaCallbackCountFn>(L"OpenMayaRender.dll",
                                                          "TestbedMayaCallbackCount");
    auto at = LibraryEntry<TestbedMayaCallbackAtFn>(L"OpenMayaRender.dll", "TestbedMayaCallbackAt");
    if (!count || !at) return callbacks;
    const int n = count();
    for (int i = 0; i < n; ++i)
        if (void* callback = at(i)) callbacks.push_back(callback);
    return callbacks;
}

std::string MayaHost::LibraryApiVersion()
{
    auto version = LibraryEntry<TestbedMayaApiVersionFn>(L"Foundation.dll", "TestbedMayaApiVersion");
    return version ? std::string(version()) : std::string();
}
