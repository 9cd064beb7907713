// The testbed's Maya: a main window on a thread of its own that pumps
// messages, made before any plug-in is loaded; a plug-in loaded from a path,
// initialised and uninitialised through its exports; rendered images handed to
// every registered render callback by slot number; activation messages; the
// window destroyed on its own thread. Every call into the plug-in is made by
// the host side built as the host is (MayaPluginCalls.dll). Used by the host
// program and, in process, by the tests (whose executables carry the host's
// file name).
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "host_main_window.h"
#include "render_data.h"

class MayaHost {
public:
    MayaHost() = default;
    ~MayaHost();
    MayaHost(const MayaHost&) = delete;
    MayaHost& operator=(const MayaHost&) = delete;

    // Returns once the window exists (false when it could not be made).
    bool CreateMainWindow(const char* title);
    HWND window() const { return window_ ? window_->hwnd() : nullptr; }
    // Sends WM_ACTIVATEAPP with the flag and waits until the window handled it
    // (false when it did not within the time).
    bool ActivateApp(bool active, DWORD timeoutMs = INFINITE);
    // Has the window thread destroy the window; Wait... joins that thread.
    void BeginDestroyMainWindow();
    bool WaitMainWindowGone(DWORD timeoutMs);
    void DestroyMainWindow();

    bool Load(const wchar_t* path);
    void Unload();
    HMODULE plugin() const { return plugin_; }
    // The plug-in's MApiVersion text ("" when not loaded or not exported).
    std::string ApiVersion() const;
    // initializePlugin / uninitializePlugin on a plug-in object with that id:
    // the status code they return; -1 when the export is missing, -2 when
    // the call broke the host's convention (lastEntryCall() tells how).
    int Initialize(int objectId = 1);
    int Uninitialize(int objectId = 1);
    const TestbedMayaEntryCall& lastEntryCall() const { return lastEntryCall_; }
    // Whether an entry call kept the host's convention: the MStatus written
    // through the hidden result pointer (three bytes of a status the host
    // made) and returned in EAX, the stack balanced, the MObject copy
    // destroyed once, by the plug-in, and the function set made on that copy.
    static bool KeptConvention(const TestbedMayaEntryCall& call);

    // Each registered callback: slot 2 (renderCallback), then slot 3
    // (postProcessCallback), by slot number.
    struct CallbackResult {
        bool render;
        bool postProcess;
        bool stackKept;  // the stack pointer came back unchanged from both
    };
    std::vector<CallbackResult> Render(const MayaRenderRecord& data);

    // The testbed Maya libraries' log and registered callbacks.
    static std::vector<std::string> Log();
    static void ClearLog();
    static std::vector<void*> Callbacks();
    // The testbed library's view of a render-callback object: constructed,
    // not destroyed, its data word as the constructor wrote it.
    static bool CallbackIntact(const void* callback);
    // Destructions of render-callback objects that were not alive.
    static int CallbackFaults();
    static std::string LibraryApiVersion();

private:
    int CallEntry(const char* name, int objectId);

    std::unique_ptr<HostMainWindow> window_;
    HMODULE plugin_ = nullptr;
    TestbedMayaEntryCall lastEntryCall_ = {};
};
