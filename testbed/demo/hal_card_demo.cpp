// The HAL's part of the demonstration: a moving test card through
// CHalConvert into the testbed output device, as an adapter hands off its
// frames, in the device's default world. Every committed frame is saved as a
// PNG picture and announced with one line saying what it shows.
//
//   hal_card_demo.exe <folder to write into> <folder as printed>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "convert/output_flags.h"
#include "hal/hal_convert.h"
#include "hal/hal_frame.h"
#include "test_card.h"
#include "testbed_device.h"
#include "vrx/ivrx_format.h"

namespace {

// A test-card size, the scaling flag passed to OutputPixels for it, and the sentence printed for
// each of its frames.
struct Scene {
    const char* name;
    int width, height;
    DWORD scaling;
    const char* what;
};

// The HAL is restarted at each scene's size, so a scene that fails to open skips only that scene.
const Scene kScenes[] = {
    {"hal_card_720x486", 720, 486, ScaleNone,
     "720x486 test card straight into the 720x486 NTSC mode (BT.601)"},
    {"hal_card_1920x1080", 1920, 1080, ScaleNone,
     "1920x1080 test card straight into the 1920x1080 mode (BT.709)"},
    {"hal_card_640x480", 640, 480, ScaleFixAspect,
     "640x480 square-pixel test card fitted to its aspect in the smallest mode it fits, 720x486 NTSC"},
};
constexpr int kFramesPerScene = 3;
// Each scene shows frames 0, 8 and 16 of the moving card.
constexpr int kFrameStep = 8;

// Reads the size of the HAL's current format and releases the format at once; returns "no mode"
// when no format can be had.
std::string ModeText(CHal* hal)
{
    IVrxFormat* format = nullptr;
    if (FAILED(hal->GetFormat(&format))) return "no mode";
    SIZE size = {};
    format->GetSize(&size);
    format->Release();
    return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

}  // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 for bad usage, 1 for any failure and 0 otherwise.
    if (argc < 3) {
        fprintf(stderr, "usage: hal_card_demo <folder> <folder as printed>\n");
        return 2;
    }
    const std::string folder = argv[1], shown = argv[2];
    TestbedDevice device;
    if (!device.loaded()) {
        fprintf(stderr, "hal_card_demo: the testbed device is not registered\n");
        return 1;
    }
    // The device is put into its default world before the HAL starts.
    device.DefaultWorld();

    int failures = 0;
    CHalConvert* hal = new CHalConvert;
    // The HAL is given itself as its converter.
    hal->SetConvert(hal);
    for (const Scene& scene : kScenes) {
        if (!hal->Start(0, scene.width, scene.height, nullptr, nullptr, 1)) {
            fprintf(stderr, "hal_card_demo: %s: the device did not open\n", scene.name);
            ++failures;
            continue;
        }
        int aspect[2];
        // The pixel aspect for the card size is passed along with each frame.
        CHal::GetPixelAspect(scene.width, scene.height, aspect);
        for (int i = 0; i < kFramesPerScene; ++i) {
            const int frameNumber = i * kFrameStep;
            const std::vector<uint32_t> card = MakeTestCard(scene.width, scene.height, frameNumber);
            CHalFrame frame;
            HRESULT hr = frame.Get(hal);
            if (SUCCEEDED(hr)) {
                hr = hal->OutputPixels(frame.video, card.data(), scene.width, scene.height, aspect[0],
                                       aspect[1], PixelOrderBgra | OutputHasAlpha | scene.scaling, 32);
                // Aux data is zeroed after the pixels are output and before Commit, whether or not
                // the output worked.
                frame.ZeroAux();
                if (SUCCEEDED(hr)) hr = hal->Commit();
            }
            const std::string file = std::string(scene.name) + "_f" + std::to_string(frameNumber) + ".png";
            // A frame fails when output, commit or saving the latest video snapshot fails; no line
            // is printed for it then.
            if (FAILED(hr) ||
                FAILED(device.SavePng(device.LastSnapshot(TestbedDeviceSnapshotVideo),
                                      (folder + "\\" + file).c_str()))) {
                fprintf(stderr, "hal_card_demo: %s: frame %d failed (0x%08lX)\n", scene.name,
                        frameNumber, static_cast<unsigned long>(hr));
                ++failures;
                continue;
            }
            printf("%s/%s: %s, frame %d of the moving box (device mode %s)\n", shown.c_str(),
                   file.c_str(), scene.what, frameNumber, ModeText(hal).c_str());
        }
    }

    // As the host-window watch tears down: output off, converter and HAL closed, HAL deleted.
    hal->CHal::Stop();
    hal->CConvert::Close();
    hal->CHal::Close();
    delete hal;
    // This runs after the delete, so any device object still counted is one that was never
    // released.
    if (device.LiveObjects() != 0) {
        fprintf(stderr, "hal_card_demo: device objects left alive\n");
        ++failures;
    }
    return failures ? 1 : 0;
}
