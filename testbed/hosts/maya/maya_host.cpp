#include "maya_host.h"

#include "maya/MObject.h"
#include "maya/MStatus.h"
#include "slot_call.h"
#include "testbed_maya_control.h"

namespace {

constexpr char kWindowClass[] = "TestbedHostMainWindow";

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
}

bool MayaHost::CreateMainWindow(const char* title)
{
    if (!window_) window_ = std::make_unique<HostMainWindow>(kWindowClass, title);
    return window_->hwnd() != nullptr;
}

void MayaHost::ActivateApp(bool active)
{
    if (window()) SendMessageA(window(), WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

void MayaHost::BeginDestroyMainWindow()
{
    if (window_) window_->DestroyAsync();
}

bool MayaHost::WaitMainWindowGone(DWORD timeoutMs)
{
    if (!window_) return true;
    if (!window_->WaitClosed(timeoutMs)) return false;
    window_.reset();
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
    for (void* callback : Callbacks()) {
        const SlotCall render = CallMemberSlot(callback, 2, {Arg(&data)});
        const SlotCall post = CallMemberSlot(callback, 3, {Arg(&data)});
        results.push_back({(render.eax & 0xFF) != 0, (post.eax & 0xFF) != 0,
                           render.stackMoved == 0 && post.stackMoved == 0});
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
