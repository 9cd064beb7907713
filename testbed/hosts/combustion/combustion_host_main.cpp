// The testbed's combustion as a program, for the demonstration: makes its
// main window, loads a frame-buffer plug-in, and drives one object as
// combustion does (initialise, frames of a test card at several sizes,
// clear, finalise, destroy), into the testbed device. Each picture the
// device received is saved as a PNG in the output folder, with one line on
// standard output saying what it shows ("<shown folder>/<file>: <what>").
//
//   combustion_host.exe <plug-in file> <output folder> [<shown folder>]
#include <windows.h>

#include <cstdio>
#include <string>

#include "frame_buffer_plugin.h"
#include "host_frame.h"
#include "host_main_window.h"
#include "testbed_device.h"

namespace {

struct Demo {
    TestbedDevice& device;
    std::string folder;
    std::string shownFolder;
    int saved = 0;

    // Saves the latest committed picture; false when there is none.
    bool Save(const char* name, const char* what)
    {
        const int index = device.LastSnapshot(TestbedDeviceSnapshotVideo);
        TestbedDeviceSnapshot shot = {};
        if (index < 0 || device.Snapshot(index, &shot) != S_OK) {
            std::printf("combustion: no picture for %s\n", name);
            return false;
        }
        const std::string path = folder + "\\" + name;
        if (device.SavePng(index, path.c_str()) != S_OK) {
            std::printf("combustion: could not save %s\n", path.c_str());
            return false;
        }
        std::printf("%s/%s: combustion, %s (device frame %dx%d)\n", shownFolder.c_str(), name, what,
                    shot.width, shot.height);
        ++saved;
        return true;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: combustion_host <plug-in file> <output folder> [<shown folder>]\n");
        return 2;
    }
    TestbedDevice device;
    if (!device.loaded()) {
        std::fprintf(stderr, "combustion: the testbed device is not registered\n");
        return 1;
    }
    device.DefaultWorld();
    CreateDirectoryA(argv[2], nullptr);
    Demo demo{device, argv[2], argc > 3 ? argv[3] : argv[2]};

    // Before the plug-in, which looks for it when it loads.
    HostMainWindow window("[combustion] Main", "[combustion] untitled");
    FrameBufferPlugin plugin(argv[1]);
    FrameBufferInterface* object = plugin.NewObject();
    if (!object) {
        std::fprintf(stderr, "combustion: %s gave no frame-buffer object\n", argv[1]);
        return 1;
    }

    object->Initialize();
    demo.Save("combustion-1-initialize.png", "the first Initialize opens the device and shows black");

    struct Shown {
        int width, height, phase;
        const char* name;
        const char* what;
    };
    const Shown frames[] = {
        {720, 486, 0, "combustion-2-card-720x486.png", "a 720x486 test card, as it came"},
        {720, 486, 12, "combustion-3-card-720x486-moved.png", "the next frame, its box moved on"},
        {640, 480, 24, "combustion-4-card-640x480.png",
         "a 640x480 square-pixel card fitted to the NTSC pixel aspect, centred on black"},
        {1920, 1080, 36, "combustion-5-card-1920x1080.png",
         "a 1920x1080 card: the device reopened in its HD mode (BT.709)"},
    };
    for (const Shown& f : frames) {
        HostFrame frame(f.width, f.height);
        frame.FillTestCard(f.phase);
        object->ShowFrame(frame.record(), 0, 0, 0, 0, 0);
        demo.Save(f.name, f.what);
    }

    object->Clear();
    demo.Save("combustion-6-clear.png", "Clear shows black");
    object->Finalize();
    object->Destroy();
    window.Close();

    return demo.saved == 6 ? 0 : 1;
}
