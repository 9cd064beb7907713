// A whole 1920x1080 frame through the HAL into the testbed output device:
// configure once, then per frame GetBuffers, OutputPixels, zeroed aux and
// Commit. Beside it, in the same rounds, the converter alone: OutputPixels
// into a 1920x1080 YUY2 image of the core engine. Prints the median and the
// best milliseconds per frame of each.
//
// Needs the testbed device registered in the prefix (scripts/demo.sh or the
// test run does it) and the testbed "VrxCore.DLL" beside the program. The
// testbed device copies every submitted frame for its snapshots; that copy is
// part of the HAL figure. The device's own share shows in a third row: the
// same hand-off with nothing written into the frame.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "convert/output_flags.h"
#include "hal/hal_convert.h"
#include "hal/hal_frame.h"
#include "test_card.h"
#include "testbed_core_engine.h"
#include "testbed_device.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kWarmupRounds = 5;
constexpr int kRounds = 101;
constexpr DWORD kFlags = PixelOrderBgra | OutputHasAlpha;

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Report(const char* name, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    printf("%-44s median %7.3f ms  best %7.3f ms  (%.1f frames/s)\n", name, ms[ms.size() / 2],
           ms.front(), 1000.0 / ms[ms.size() / 2]);
}

}  // namespace

int main()
{
    TestbedDevice device;
    TestbedCoreEngine core(L"VrxCore.DLL");
    if (!device.loaded() || !core.loaded()) {
        fprintf(stderr, "hal_bench: register the testbed device first (./scripts/demo.sh does)\n");
        return 1;
    }
    device.DefaultWorld();

    CHalConvert* hal = new CHalConvert;
    hal->SetConvert(hal);
    if (!hal->Start(0, kWidth, kHeight, nullptr, nullptr, 1)) {
        fprintf(stderr, "hal_bench: the device did not open\n");
        return 1;
    }
    const std::vector<uint32_t> card = MakeTestCard(kWidth, kHeight, 0);

    // The converter's own target: a plain YUY2 frame with a key plane, as the device's.
    IVrxFormat* format = nullptr;
    IVrxImage* image = nullptr;
    core.CreateFormat(TestbedFormat(kWidth, kHeight, 0x32595559, 16), &format);
    core.CreateImage(format, true, &image);
    format->Release();

    std::vector<double> halMs, convertMs, handOffMs;
    int failures = 0;
    for (int round = 0; round < kWarmupRounds + kRounds; ++round) {
        const Clock::time_point t0 = Clock::now();
        if (FAILED(hal->OutputPixels(image, card.data(), kWidth, kHeight, 1, 1, kFlags, 32))) ++failures;
        const Clock::time_point t1 = Clock::now();
        {
            CHalFrame frame;
            HRESULT hr = frame.Get(hal);
            if (SUCCEEDED(hr)) hr = hal->OutputPixels(frame.video, card.data(), kWidth, kHeight, 1, 1, kFlags, 32);
            frame.ZeroAux();
            if (SUCCEEDED(hr)) hr = hal->Commit();
            if (FAILED(hr)) ++failures;
        }
        const Clock::time_point t2 = Clock::now();
        {
            CHalFrame frame;
            HRESULT hr = frame.Get(hal);
            frame.ZeroAux();
            if (SUCCEEDED(hr)) hr = hal->Commit();
            if (FAILED(hr)) ++failures;
        }
        const Clock::time_point t3 = Clock::now();
        if (round >= kWarmupRounds) {
            convertMs.push_back(Ms(t1 - t0));
            halMs.push_back(Ms(t2 - t1));
            handOffMs.push_back(Ms(t3 - t2));
        }
    }
    image->Release();
    hal->CConvert::Close();
    hal->CHal::Close();
    delete hal;

    printf("1920x1080 BGRA frame, %d rounds\n", kRounds);
    Report("converter alone (OutputPixels)", convertMs);
    Report("through the HAL (GetBuffers..Commit)", halMs);
    Report("hand-off alone (no conversion)", handOffMs);
    if (failures) fprintf(stderr, "hal_bench: %d calls failed\n", failures);
    return failures ? 1 : 0;
}
