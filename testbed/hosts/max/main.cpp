// The testbed's 3ds max as a program: renders a small animation into a
// floating-point bitmap, writes each frame through the plug-in's bitmap
// output device to the testbed output device, closes it, shows the About box
// (answered by a second thread) and saves what the monitor showed as PNG.
// The calls into the plug-in are max_host_calls.dll's, built as 3ds max is.
//
//   max_host.exe <output folder> [<folder as printed>]
// One line per picture saved: "<folder as printed>/<file>: <what it shows>".
#include <math.h>
#include <stdio.h>

#include <string>

#include "max_host.h"
#include "testbed_device.h"

namespace {

// A shaded ball over a sky gradient, lit from the upper left; highlights
// go past 1.0 as a renderer's do, and the host's rule clips them.
void Render(FloatBitmap& map, int frame)
{
    const float cx = map.width() * (0.3f + 0.2f * frame);
    const float cy = map.height() * 0.55f;
    const float radius = map.height() * 0.3f;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            const float t = static_cast<float>(y) / map.height();
            float r = 0.2f + 0.3f * t, g = 0.35f + 0.3f * t, b = 0.8f - 0.3f * t;
            const float dx = (x - cx) / radius, dy = (y - cy) / radius;
            const float d2 = dx * dx + dy * dy;
            if (d2 < 1.0f) {
                const float dz = sqrtf(1.0f - d2);
                const float light = fmaxf(0.0f, -0.5f * dx - 0.6f * dy + 0.62f * dz);
                const float highlight = powf(light, 24.0f) * 2.5f;
                r = 0.9f * light + highlight + 0.05f;
                g = 0.3f * light + highlight + 0.02f;
                b = 0.1f * light + highlight + 0.02f;
            }
            // A checker floor in the lower third.
            if (t > 0.8f && d2 >= 1.0f) {
                const bool dark = ((x / 40) + (y / 20)) % 2;
                r = g = b = dark ? 0.15f : 0.85f;
            }
            map.Set(x, y, r, g, b, 1.0f);
        }
    }
}

DWORD WINAPI AnswerAboutBox(void* host)
{
    // Press OK once the box shows on the host's window thread.
    for (int i = 0; i < 300; ++i) {
        Sleep(20);
        HWND found = nullptr;
        EnumThreadWindows(static_cast<MaxHost*>(host)->windowThreadId(), FindAboutBox,
                          reinterpret_cast<LPARAM>(&found));
        if (found) {
            PostMessageA(found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
    }
    return 1;
}

HWND g_mainWindow = nullptr;

INT_PTR ShowAbout(void* device) { return static_cast<HostDevice*>(device)->ShowAbout(g_mainWindow); }

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : ".";
    const std::string shown = argc > 2 ? argv[2] : folder;
    TestbedDevice monitor;
    if (!monitor.loaded()) {
        fprintf(stderr, "max_host: the testbed output device is not registered\n");
        return 1;
    }
    MaxHost host;
    if (!host.Start()) {
        fprintf(stderr, "max_host: no main window or no plug-in\n");
        return 1;
    }
    g_mainWindow = host.window();
    MaxDevice* object = CreateDeviceObject(host.Descriptor());
    if (!object) return 1;
    HostDevice device(object);

    // A 640x480 square-pixel render: the monitor's 720x486 frame shows it
    // fitted to its pixel aspect.
    FloatBitmap map(640, 480);
    MaxImageInfo info = {};
    info.width = 640;
    info.height = 480;
    if (device.OpenOutput(&info, map.bitmap()) != 0) {
        fprintf(stderr, "max_host: the device did not open for output\n");
        return 1;
    }
    int saved = 0;
    for (int frame = 0; frame < 3; ++frame) {
        Render(map, frame);
        if (device.Write(frame) != 0) {
            fprintf(stderr, "max_host: frame %d was not written\n", frame);
            return 1;
        }
        const std::string file = "max_frame" + std::to_string(frame) + ".png";
        if (SUCCEEDED(monitor.SavePng(monitor.LastSnapshot(), (folder + "\\" + file).c_str()))) {
            printf("%s/%s: 3ds max, frame %d of a 640x480 floating-point render (a lit red ball "
                   "over sky and a checker floor) written through the bitmap output device, "
                   "fitted to its pixel aspect in the 720x486 monitor frame\n",
                   shown.c_str(), file.c_str(), frame);
            ++saved;
        }
    }
    device.Close();

    // The About box over the host window, answered OK by a second thread.
    HANDLE answer = CreateThread(nullptr, 0, AnswerAboutBox, &host, 0, nullptr);
    const INT_PTR about = host.RunOnWindowThread(ShowAbout, &device);
    WaitForSingleObject(answer, 10000);
    CloseHandle(answer);
    device.Delete();
    host.CloseWindow();
    if (about != 1 || device.unbalancedCalls() != 0 || saved != 3) {
        fprintf(stderr, "max_host: about %d, unbalanced calls %d, pictures %d\n",
                static_cast<int>(about), device.unbalancedCalls(), saved);
        return 1;
    }
    return 0;
}
