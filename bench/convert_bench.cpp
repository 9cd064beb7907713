// A 1920x1080 frame through the converter, beside one kernel call over the
// whole frame on one thread and memcpy of the source bytes, in the same run:
//   - a direct CConvert::Output of a BGRA image into a YUY2 frame of its size
//     (the two workers share the lines);
//   - CConvert::OutputPixels of a host block with flags 0x2D (B G R A,
//     bottom row first), which copies the block into its source image first.
// Prints the median milliseconds per frame and each figure's ratio to the
// kernel call. Runs against the testbed core engine beside the executable.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "convert/convert.h"
#include "convert/field_dispatch.h"
#include "fourcc.h"
#include "loader/vrx_core_loader.h"
#include "pixel_kernels.h"
#include "testbed_core_engine.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kWarmupRounds = 5;
constexpr int kRounds = 101;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// One row: median and fastest milliseconds, and the median's ratio to the kernel call.
void Report(const char* name, const std::vector<double>& times, double kernelMedian)
{
    std::printf("%-42s %8.3f ms (fastest %6.3f)", name, Median(times) * 1e3, Fastest(times) * 1e3);
    if (kernelMedian > 0) std::printf("  %.2f x the kernel call", Median(times) / kernelMedian);
    std::printf("\n");
}

IVrxImage* MakeImage(const TestbedCoreEngine& core, DWORD fourcc, int bitCount)
{
    IVrxFormat* format = nullptr;
    if (FAILED(core.CreateFormat(TestbedFormat(kWidth, kHeight, fourcc, bitCount), &format))) return nullptr;
    IVrxImage* image = nullptr;
    core.CreateImage(format, false, &image);
    format->Release();
    return image;
}

}  // namespace

int main()
{
    TestbedCoreEngine core(L"VrxCore.DLL");
    if (!core.loaded()) {
        std::printf("VrxCore.DLL (the testbed core engine) must lie beside the benchmark\n");
        return 1;
    }
    const size_t pixels = size_t(kWidth) * kHeight;
    std::vector<BYTE> host(pixels * 4), copy(pixels * 4), kernelOut(pixels * 2);
    std::mt19937 rng(12345);
    for (BYTE& b : host) b = static_cast<BYTE>(rng());

    CConvert* convert = new CConvert;
    IVrxImage* src = MakeImage(core, kFourccBgra, 32);
    IVrxImage* frame = MakeImage(core, kFourccYuy2, 16);
    if (!src || !frame) return 1;
    memcpy(src->GetData(), host.data(), host.size());
    PixelKernelFn kernel = PickFieldKernel(false, 4, 1, g_hasSse2 != 0, true);

    std::vector<double> memcpyTimes, kernelTimes, outputTimes, pixelsTimes;
    for (int round = 0; round < kWarmupRounds + kRounds; ++round) {
        const bool keep = round >= kWarmupRounds;
        auto t0 = std::chrono::steady_clock::now();
        memcpy(copy.data(), host.data(), host.size());
        auto t1 = std::chrono::steady_clock::now();
        if (keep) memcpyTimes.push_back(Seconds(t1 - t0));

        t0 = std::chrono::steady_clock::now();
        const int k = kernel(host.data(), kernelOut.data(), kWidth, kHeight, 0, 0);
        t1 = std::chrono::steady_clock::now();
        if (keep) kernelTimes.push_back(Seconds(t1 - t0));

        t0 = std::chrono::steady_clock::now();
        const HRESULT direct = convert->Output(src, frame, ScaleNone);
        t1 = std::chrono::steady_clock::now();
        if (keep) outputTimes.push_back(Seconds(t1 - t0));

        t0 = std::chrono::steady_clock::now();
        const HRESULT intake = convert->OutputPixels(frame, host.data(), kWidth, kHeight, 1, 1, 0x2D, 32);
        t1 = std::chrono::steady_clock::now();
        if (keep) pixelsTimes.push_back(Seconds(t1 - t0));

        if (k != 0 || FAILED(direct) || FAILED(intake)) {
            std::printf("a conversion failed (%d, %08lX, %08lX)\n", k, static_cast<unsigned long>(direct),
                        static_cast<unsigned long>(intake));
            return 1;
        }
    }

    std::printf("%dx%d BGRA frame, median of %d rounds, %s kernels\n", kWidth, kHeight, kRounds,
                g_hasSse2 ? "SSE2" : "MMX");
    const double kernelMedian = Median(kernelTimes);
    Report("memcpy of the source bytes", memcpyTimes, 0);
    Report("one kernel call, whole frame, one thread", kernelTimes, 0);
    Report("Output, direct placement", outputTimes, kernelMedian);
    Report("OutputPixels, flags 0x2D", pixelsTimes, kernelMedian);

    src->Release();
    frame->Release();
    delete convert;
    g_coreLoader.ReleaseCore();
    return 0;
}
