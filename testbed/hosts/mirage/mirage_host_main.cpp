// The testbed's Mirage as a program, for the demonstration: opens the
// plug-in beside it, plays a short sequence of a moving test card into the
// testbed device, switches the window's controls, and saves what the
// monitor shows as PNG pictures, one line per picture.
//   mirage_host.exe <output folder (Windows path)> <the folder as shown>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "mirage_host.h"
#include "test_card.h"
#include "testbed_device.h"

namespace {

std::wstring ProgramDir()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L"\\/"));
}

// The card's B, G, R, A pixels in the host's layout R, G, B, A.
void DrawCard(MirageHost& host, int width, int height, int frame)
{
    const std::vector<uint32_t> card = MakeTestCard(width, height, frame);
    uint8_t* out = host.pixels();
    for (uint32_t p : card) {
        *out++ = static_cast<uint8_t>(p >> 16);
        *out++ = static_cast<uint8_t>(p >> 8);
        *out++ = static_cast<uint8_t>(p);
        *out++ = static_cast<uint8_t>(p >> 24);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: mirage_host <output folder> <folder as shown>\n");
        return 2;
    }
    const std::string outDir = argv[1];
    const std::string shownDir = argv[2];
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // this thread renders

    TestbedDevice device;
    if (!device.loaded()) {
        fprintf(stderr, "mirage_host: the testbed device is not registered\n");
        return 1;
    }
    device.DefaultWorld();

    MirageHost host(ProgramDir() + L"\\Quorvex Video Out.dll");
    if (!host.loaded()) {
        fprintf(stderr, "mirage_host: the plug-in did not load\n");
        return 1;
    }
    host.SetProject("1", "\"Demo\" 720 486 0.9 29.97");
    host.OpenFromWindow();
    host.ParametersFromWindow(0);

    int failures = 0;
    auto save = [&](const char* name, const char* what) {
        const int index = device.LastSnapshot(TestbedDeviceSnapshotVideo);
        const std::string file = name + std::string(".png");
        if (index < 0 || FAILED(device.SavePng(index, (outDir + "\\" + file).c_str()))) {
            fprintf(stderr, "mirage_host: no picture for %s\n", name);
            ++failures;
            return;
        }
        printf("%s/%s: %s\n", shownDir.c_str(), file.c_str(), what);
    };

    // A sequence of the card moving, host pixels R, G, B, A (repacked every frame).
    host.SetFrame(720, 486, 0, 1, 2, 3);
    if (host.SequenceStart(0) == 1) {
        for (int frame = 0; frame < 4; ++frame) {
            DrawCard(host, 720, 486, frame * 3);
            host.Work();
            char name[32], what[160];
            snprintf(name, sizeof name, "mirage_sequence_%d", frame + 1);
            snprintf(what, sizeof what,
                     "Mirage plug-in, frame %d of 4 of a moving test card (720x486, host layout R,G,B,A), "
                     "shown directly on the NTSC frame",
                     frame + 1);
            save(name, what);
        }
        host.SequenceFinish();
    } else {
        fprintf(stderr, "mirage_host: the sequence did not start\n");
        ++failures;
    }

    // A smaller frame, as the preferences and the "Maximize" switch place it.
    host.SetFrame(640, 480, 0, 1, 2, 3);
    DrawCard(host, 640, 480, 6);
    host.PlaySequence(1, nullptr);
    save("mirage_fit_aspect", "Mirage plug-in, a 640x480 square-pixel card fitted to the NTSC frame's pixel aspect");
    host.ControlUsed(11);
    save("mirage_maximize", "Mirage plug-in, the same card after \"Maximize\" was switched on: it fills the frame");
    host.ControlUsed(12);
    save("mirage_output_off", "Mirage plug-in, \"Enable Video Output\" switched off: the monitor shows black");

    host.DestroyMainWindow();
    return failures ? 1 : 0;
}
