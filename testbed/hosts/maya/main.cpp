// maya.exe of the testbed: runs the host's part of a session, step by step,
// as its command line lists it, and reports what the plug-in answered.
//
//   maya.exe [--report FILE] step...
//   window TITLE      make the main window (before any plug-in is loaded)
//   load PATH         load the plug-in file
//   init ID | uninit ID | unload
//                     init and uninit report the status code, or -2 when the
//                     plug-in broke the host's calling convention
//   render W H KIND   hand a rendered W x H test image (KIND at offset 14) to
//                     every registered callback
//   activate 0|1      WM_ACTIVATEAPP to the main window
//   destroy           destroy the main window on its thread
//   signal NAME | wait NAME   set / wait for a named event (manual reset)
//   log               the testbed Maya libraries' log
//   device-log        the testbed output device's call log, then
//                     "device-calls <n>"
//   save-png PATH     the device's latest committed frame as a PNG picture
// One report line per step: "<step> <result...>". Lines are written as they
// happen, so a parent can follow a run that is still going.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "maya_host.h"
#include "test_image.h"
#include "testbed_device.h"

namespace {

HANDLE g_report = nullptr;

void Report(const std::string& line)
{
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(g_report, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FlushFileBuffers(g_report);
}

std::wstring Wide(const char* text)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], n);
    return wide;
}

HANDLE NamedEvent(const char* name) { return CreateEventA(nullptr, TRUE, FALSE, name); }

}  // namespace

int main(int argc, char** argv)
{
    int i = 1;
    g_report = GetStdHandle(STD_OUTPUT_HANDLE);
    if (argc > 2 && std::string(argv[1]) == "--report") {
        g_report = CreateFileA(argv[2], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (g_report == INVALID_HANDLE_VALUE) return 2;
        i = 3;
    }
    MayaHost host;
    auto next = [&]() -> const char* { return i < argc ? argv[i++] : ""; };
    while (i < argc) {
        const std::string step = next();
        if (step == "window") {
            Report("window " + std::to_string(host.CreateMainWindow(next()) ? 1 : 0));
        } else if (step == "load") {
            const bool loaded = host.Load(Wide(next()).c_str());
            Report("load " + std::to_string(loaded ? 1 : 0) + " " + host.ApiVersion());
        } else if (step == "init") {
            Report("init " + std::to_string(host.Initialize(std::atoi(next()))));
        } else if (step == "uninit") {
            Report("uninit " + std::to_string(host.Uninitialize(std::atoi(next()))));
        } else if (step == "unload") {
            host.Unload();
            Report("unload");
        } else if (step == "render") {
            const int width = std::atoi(next());
            const int height = std::atoi(next());
            const int kind = std::atoi(next());
            auto pixels = MakeTestImage(width, height);
            const MayaRenderRecord data = MakeRenderData(kind, width, height, pixels.data());
            std::string line = "render";
            for (const auto& r : host.Render(data))
                line += " " + std::to_string(r.render) + std::to_string(r.postProcess) +
                        std::to_string(r.stackKept);
            Report(line);
        } else if (step == "activate") {
            host.ActivateApp(std::atoi(next()) != 0);
            Report("activate");
        } else if (step == "destroy") {
            host.DestroyMainWindow();
            Report("destroy");
        } else if (step == "signal") {
            HANDLE event = NamedEvent(next());
            SetEvent(event);
            CloseHandle(event);
            Report("signal");
        } else if (step == "wait") {
            HANDLE event = NamedEvent(next());
            const DWORD r = WaitForSingleObject(event, 30000);
            CloseHandle(event);
            Report("wait " + std::to_string(r == WAIT_OBJECT_0 ? 1 : 0));
        } else if (step == "device-log") {
            TestbedDevice device;
            const auto lines = device.loaded() ? device.CallLog() : std::vector<std::string>();
            for (const auto& line : lines) Report("device " + line);
            Report("device-calls " + std::to_string(lines.size()));
        } else if (step == "save-png") {
            TestbedDevice device;
            const char* path = next();
            const HRESULT hr = device.loaded()
                                   ? device.SavePng(device.LastSnapshot(TestbedDeviceSnapshotVideo), path)
                                   : E_FAIL;
            Report("save-png " + std::to_string(SUCCEEDED(hr) ? 1 : 0));
        } else if (step == "log") {
            for (const auto& line : MayaHost::Log()) Report("log " + line);
        } else {
            Report("unknown " + step);
            return 2;
        }
    }
    return 0;
}
