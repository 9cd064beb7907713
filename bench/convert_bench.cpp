// A 1920x1080 frame through the converter, beside one kernel call over the
// whole frame on one thread and memcpy of the source bytes, in the same run:
//   - a direct CConvert::Output of a BGRA image into a YUY2 frame of its size
//     (the two workers share the lines);
//   - CConvert::OutputPixels of a host block with flags 0x2D (B G R A,
//     bottom row first), which copies the block into its source image first.
// and, to show where a direct Output's time goes:
//   - the intake's copy of the host block alone (rows bottom-up, alpha
//     cleared), as OutputPixels makes it before its Output;
//   - an empty job through the pool (events made, two posts, two wake-ups,
//     two signals, the wait, events closed), one call to the Wine server
//     alone (an event set that nobody waits for) as its unit, and the
//     "ColorSpace" registry read;
//   - each worker's field alone on this thread (every other line, one kernel
//     call), also into a frame with a key plane (as the device's frames
//     have) beside one key kernel call on the whole frame, and both fields
//     on two threads that spin instead of waiting, so
//     that no message or event is involved;
//   - the kernel on lines that stay in the processor's caches (a strip run
//     again and again, scaled to a frame) and on frames too many for them
//     (four frames in turn), against the one frame of the first row.
// Prints the median milliseconds per frame and each figure's ratio to the
// kernel call. Runs against the testbed core engine beside the executable.
#include <windows.h>
#include <process.h>

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "convert/convert.h"
#include "convert/field_dispatch.h"
#include "convert/intake_rows.h"
#include "convert/worker_pool.h"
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

int EmptyField(const RECT*, IVrxImage*, const RECT*, IVrxImage*, int, int) { return 0; }

// Two threads that run work(0) and work(1) whenever Run is called. Arm makes
// them spin (between runs they sleep, so they take no core from the other
// rows); Run then starts both without any server call and spins until both
// are done: the cost of two cores on the lines alone.
class SpinPair {
public:
    explicit SpinPair(std::function<void(int)> work) : work_(std::move(work))
    {
        for (int i = 0; i < 2; ++i)
            threads_[i] = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, i ? Serve1 : Serve0, this, 0, nullptr));
    }
    ~SpinPair()
    {
        quit_ = true;
        WaitForMultipleObjects(2, threads_, TRUE, INFINITE);
        for (HANDLE t : threads_) CloseHandle(t);
    }
    void Arm()
    {
        spinning_ = 0;
        ++armEpoch_;
        armed_ = true;
        while (spinning_.load() != 2) _mm_pause();
    }
    void Run()
    {
        done_ = 0;
        ++round_;
        while (done_.load() != 2) _mm_pause();
        armed_ = false;
    }

private:
    static unsigned __stdcall Serve0(void* self) { static_cast<SpinPair*>(self)->Serve(0); return 0; }
    static unsigned __stdcall Serve1(void* self) { static_cast<SpinPair*>(self)->Serve(1); return 0; }
    void Serve(int i)
    {
        int seenRound = 0, seenEpoch = 0;
        while (!quit_) {
            if (!armed_) {
                Sleep(1);
                continue;
            }
            if (armEpoch_.load() != seenEpoch) {
                seenEpoch = armEpoch_.load();
                ++spinning_;
            }
            if (round_.load() != seenRound) {
                seenRound = round_.load();
                work_(i);
                ++done_;
            } else {
                _mm_pause();
            }
        }
    }
    std::function<void(int)> work_;
    std::atomic<int> round_{0}, done_{0}, spinning_{0}, armEpoch_{0};
    std::atomic<bool> armed_{false}, quit_{false};
    HANDLE threads_[2] = {};
};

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
    PixelKernelKeyFn keyKernel = PickFieldKeyKernel(false, 4, 1, g_hasSse2 != 0, true);
    IVrxImage* keyFrame = nullptr;
    {
        IVrxFormat* format = nullptr;
        if (FAILED(core.CreateFormat(TestbedFormat(kWidth, kHeight, kFourccYuy2, 16), &format))) return 1;
        core.CreateImage(format, true, &keyFrame);
        format->Release();
    }
    if (!keyFrame || !keyFrame->GetKeyData()) return 1;

    const RECT whole = {0, 0, kWidth, kHeight};
    const HANDLE unwaited = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    SpinPair spinPair([&](int i) { ConvertFieldBgra(&whole, src, &whole, frame, i, ColorSpaceStudio); });

    // A strip of lines that stays in the caches, run kStripRuns times (a
    // frame's worth of lines), and four whole frames taken in turn.
    constexpr int kStripLines = 36;
    constexpr int kStripRuns = kHeight / kStripLines;
    std::vector<BYTE> strip(host.begin(), host.begin() + size_t(kWidth) * kStripLines * 4);
    std::vector<BYTE> stripOut(size_t(kWidth) * kStripLines * 2);
    constexpr int kFrameSets = 4;
    std::vector<std::vector<BYTE>> manySrc(kFrameSets, host), manyDst(kFrameSets, kernelOut);

    std::vector<double> memcpyTimes, kernelTimes, outputTimes, pixelsTimes, emptyJobTimes, registryTimes,
        field0Times, field1Times, keyField0Times, keyField1Times, keyKernelTimes, intakeCopyTimes, serverCallTimes, spinTimes, stripTimes, manyTimes;
    auto timed = [](bool keep, std::vector<double>& times, auto&& work) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        const auto t1 = std::chrono::steady_clock::now();
        if (keep) times.push_back(Seconds(t1 - t0));
    };
    for (int round = 0; round < kWarmupRounds + kRounds; ++round) {
        const bool keep = round >= kWarmupRounds;
        int k = 0, empty = 0, fields = 0;
        HRESULT direct = S_OK, intake = S_OK;
        timed(keep, memcpyTimes, [&] { memcpy(copy.data(), host.data(), host.size()); });
        timed(keep, kernelTimes, [&] { k = kernel(host.data(), kernelOut.data(), kWidth, kHeight, 0, 0); });
        timed(keep, outputTimes, [&] { direct = convert->Output(src, frame, ScaleNone); });
        timed(keep, pixelsTimes,
              [&] { intake = convert->OutputPixels(frame, host.data(), kWidth, kHeight, 1, 1, 0x2D, 32); });
        timed(keep, intakeCopyTimes, [&] {
            auto copyRow = g_hasSse2 ? CopyWordRowSse2 : CopyWordRowScalar;
            for (int y = 0; y < kHeight; ++y)
                copyRow(host.data() + size_t(kHeight - 1 - y) * kWidth * 4, copy.data() + size_t(y) * kWidth * 4,
                                kWidth, 0x00FFFFFF, 0);
        });
        timed(keep, emptyJobTimes, [&] {
            ConvertJob job = {};
            job.fn = EmptyField;
            empty = RunJobOnWorkers(&job);
        });
        timed(keep, keyField0Times,
              [&] { fields |= ConvertFieldBgraKey(&whole, src, &whole, keyFrame, 0, ColorSpaceStudio); });
        timed(keep, keyField1Times,
              [&] { fields |= ConvertFieldBgraKey(&whole, src, &whole, keyFrame, 1, ColorSpaceStudio); });
        timed(keep, keyKernelTimes, [&] {
            fields |= keyKernel(src->GetData(), keyFrame->GetData(), keyFrame->GetKeyData(), kWidth, kHeight, 0, 0, 0);
        });
        timed(keep, serverCallTimes, [&] { SetEvent(unwaited); });
        timed(keep, registryTimes, [&] { CConvert::GetColorSpace(); });
        timed(keep, field0Times,
              [&] { fields |= ConvertFieldBgra(&whole, src, &whole, frame, 0, ColorSpaceStudio); });
        timed(keep, field1Times,
              [&] { fields |= ConvertFieldBgra(&whole, src, &whole, frame, 1, ColorSpaceStudio); });
        spinPair.Arm();
        timed(keep, spinTimes, [&] { spinPair.Run(); });
        timed(keep, stripTimes, [&] {
            for (int i = 0; i < kStripRuns; ++i)
                fields |= kernel(strip.data(), stripOut.data(), kWidth, kStripLines, 0, 0);
        });
        const int set = round % kFrameSets;
        timed(keep, manyTimes,
              [&] { fields |= kernel(manySrc[set].data(), manyDst[set].data(), kWidth, kHeight, 0, 0); });

        if (k != 0 || FAILED(direct) || FAILED(intake) || empty != S_OK || fields != 0) {
            std::printf("a conversion failed (%d, %08lX, %08lX, %d, %d)\n", k, static_cast<unsigned long>(direct),
                        static_cast<unsigned long>(intake), empty, fields);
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
    Report("intake copy alone (0x2D rows)", intakeCopyTimes, kernelMedian);
    std::printf("where a direct Output goes:\n");
    Report("empty job through the pool", emptyJobTimes, kernelMedian);
    Report("one server call (SetEvent)", serverCallTimes, kernelMedian);
    Report("GetColorSpace (registry read)", registryTimes, kernelMedian);
    Report("field 0 alone, one thread", field0Times, kernelMedian);
    Report("field 1 alone, one thread", field1Times, kernelMedian);
    Report("field 0 alone, with key plane", keyField0Times, kernelMedian);
    Report("field 1 alone, with key plane", keyField1Times, kernelMedian);
    Report("one key kernel call, whole frame", keyKernelTimes, kernelMedian);
    Report("both fields, two spinning threads", spinTimes, kernelMedian);
    Report("kernel, frame's lines in cache (strips)", stripTimes, kernelMedian);
    Report("kernel, 4 frames in turn (past the caches)", manyTimes, kernelMedian);

    CloseHandle(unwaited);
    keyFrame->Release();
    src->Release();
    frame->Release();
    delete convert;
    g_coreLoader.ReleaseCore();
    return 0;
}
