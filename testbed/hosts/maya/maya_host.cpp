/*
 * Drives a plug-in the way the host does. MayaHost owns the main window (a HostMainWindow on its
 * own thread) and the plug-in module, and calls the entry exports through the host-side calls
 * library, judging each call with KeptConvention. The static members reach testbed libraries
 * already loaded in the process by module handle; when a library or export is absent they return
 * empty, false or -1. Destroying the window is split into Begin and Wait so a caller can work
 * while the window thread tears down. DestroyMainWindow does both, and the destructor calls it.
 */
#include "maya_host.h"

#include "testbed_maya_control.h"

namespace {

constexpr char kWindowClass[] = "TestbedHostMainWindow";

template <class Fn>
Fn LibraryEntry(const wchar_t* library, const char* name)
{
    // GetModuleHandleW neither loads a library nor adds a reference, so a library not already in
    // the process gives nullptr. The cast passes through void* to turn FARPROC into Fn.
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
    // The window is made only once; a later call reuses it and ignores the new title.
    if (!window_) window_ = std::make_unique<HostMainWindow>(kWindowClass, title);
    return window_->hwnd() != nullptr;
}

bool MayaHost::ActivateApp(bool active, DWORD timeoutMs)
{
    // With no window there is nothing to notify, and the step counts as handled.
    if (!window()) return true;
    if (timeoutMs == INFINITE) {
        // SendMessageA blocks until the window thread has processed the message.
        SendMessageA(window(), WM_ACTIVATEAPP, active ? 1 : 0, 0);
        return true;
    }
    DWORD_PTR result = 0;
    // Returns false when the window did not handle the message within timeoutMs, or when the send
    // failed.
    return SendMessageTimeoutA(window(), WM_ACTIVATEAPP, active ? 1 : 0, 0, SMTO_NORMAL, timeoutMs,
                               &result) != 0;
}

void MayaHost::BeginDestroyMainWindow()
{
    if (window_) window_->DestroyAsync();
}

bool MayaHost::WaitMainWindowGone(DWORD timeoutMs)
{
    if (!window_) return true;
    // On a timeout window_ stays, so a later wait can try again; it is reset only once the thread
    // is gone.
    if (!window_->WaitClosed(timeoutMs)) return false;
    window_.reset();
    return true;
}

void MayaHost::DestroyMainWindow()
{
    BeginDestroyMainWindow();
    // Waits without a limit, so the destructor returns only after the window thread has ended.
    WaitMainWindowGone(INFINITE);
}

bool MayaHost::Load(const wchar_t* path)
{
    // A second Load keeps the first module, ignores the new path and returns true.
    if (plugin_) return true;
    plugin_ = LoadLibraryW(path);
    return plugin_ != nullptr;
}

void MayaHost::Unload()
{
    // Cleared even when nothing was loaded, so Load can run again after Unload.
    if (plugin_) FreeLibrary(plugin_);
    plugin_ = nullptr;
}

std::string MayaHost::ApiVersion() const
{
    // MApiVersion is looked up as an exported data symbol, and its address is read as a
    // NUL-terminated string.
    const char* text = plugin_ ? reinterpret_cast<const char*>(
                                     GetProcAddress(plugin_, "MApiVersion"))
                               : nullptr;
    return text ? std::string(text) : std::string();
}

int MayaHost::CallEntry(const char* name, int objectId)
{
    const void* entry = plugin_ ? reinterpret_cast<const void*>(GetProcAddress(plugin_, name)) : nullptr;
    if (!entry) return -1;
    // The host-side library makes the call and fills lastEntryCall_ with the status bytes and the
    // checks done around it.
    TestbedMayaCallEntry(entry, objectId, &lastEntryCall_);
    // Example: status bytes {3, 0xFF, 0, 0xA5} with every check passing returns 3; the same bytes
    // with status[2] equal to 1 return -2, because a nonzero code must have its success byte at 0.
    return KeptConvention(lastEntryCall_) ? lastEntryCall_.status[0] : -2;
}

int MayaHost::Initialize(int objectId) { return CallEntry("initializePlugin", objectId); }

int MayaHost::Uninitialize(int objectId) { return CallEntry("uninitializePlugin", objectId); }

bool MayaHost::KeptConvention(const TestbedMayaEntryCall& call)
{
    // The testbed's MStatus constructor: code, no internal code, success flag.
    const bool statusMade = call.status[1] == 0xFF && call.status[2] == (call.status[0] == 0 ? 1 : 0);
    // The fourth byte must still hold the fill, which shows the plug-in wrote only the three bytes
    // of a status.
    return statusMade && call.status[3] == TESTBED_MAYA_RESULT_FILL && call.returnedResultSlot &&
           call.stackError == 0 && !call.copyStillAlive && call.objectFaults == 0 &&
           call.functionSetOnCopy;
}

std::vector<MayaHost::CallbackResult> MayaHost::Render(const MayaRenderRecord& data)
{
    // Room for 16 answers. TestbedMayaRender returns the full callback count, which can be larger,
    // so the loop below also stops at the vector's size.
    std::vector<TestbedMayaCallbackAnswer> answers(16);
    const int count = TestbedMayaRender(&data, answers.data(), static_cast<int>(answers.size()));
    std::vector<CallbackResult> results;
    for (int i = 0; i < count && i < static_cast<int>(answers.size()); ++i)
        results.push_back({answers[i].render != 0, answers[i].postProcess != 0,
                           answers[i].stackKept != 0});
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
        // Each entry is read into a 160-byte buffer; an entry whose read returns a negative value
        // is skipped.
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

bool MayaHost::CallbackIntact(const void* callback)
{
    auto intact = LibraryEntry<TestbedMayaCallbackIntactFn>(L"OpenMayaRender.dll",
                                                            "TestbedMayaCallbackIntact");
    return intact && intact(callback) != 0;
}

int MayaHost::CallbackFaults()
{
    auto faults = LibraryEntry<TestbedMayaCallbackFaultsFn>(L"OpenMayaRender.dll",
                                                           "TestbedMayaCallbackFaults");
    // -1 means the library or its export is absent, which keeps it apart from a real count of 0.
    return faults ? faults() : -1;
}

std::string MayaHost::LibraryApiVersion()
{
    auto version = LibraryEntry<TestbedMayaApiVersionFn>(L"Foundation.dll", "TestbedMayaApiVersion");
    return version ? std::string(version()) : std::string();
}
