// Converts a 1920x1080 frame with the kernels the engine calls and, in the
// same run, copies the same source bytes with memcpy. Prints, per case, the
// median over many rounds of megapixels per second and the ratio of the
// kernel's time to the memcpy time of its source bytes.
//
// Cases and memcpy run interleaved round by round, so a slow moment of the
// machine touches every case alike.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "pixel_kernels.h"

namespace {

constexpr unsigned kWidth = 1920;
constexpr unsigned kHeight = 1080;
constexpr int kWarmupRounds = 5;
constexpr int kRounds = 201;

// Buffers big enough for any case: up to 8 bytes per pixel on each side.
struct Frame {
    unsigned width, height;
    uint8_t* src;
    uint8_t* dst;
    uint8_t* key;
};

struct BenchCase {
    const char* name;
    int srcBytesPerPixel;  // the memcpy reference copies width x height x this
    int (*run)(const Frame& f);
};

// Add a row for each kernel to measure. A 1920-pixel-wide frame takes the
// BT.709 instances, as in the engine.
const BenchCase kCases[] = {
    {"RgbToYuy2_Bgra8_Studio_Mmx", 4,
     [](const Frame& f) { return bt709::RgbToYuy2_Bgra8_Studio_Mmx(f.src, f.dst, f.width, f.height, 0, 0); }},
    {"RgbToYuy2_Bgra8_Studio_Sse2", 4,
     [](const Frame& f) { return bt709::RgbToYuy2_Bgra8_Studio_Sse2(f.src, f.dst, f.width, f.height, 0, 0); }},
    {"RgbToYuy2Key_Bgra8_Studio_Mmx", 4,
     [](const Frame& f) {
         return bt709::RgbToYuy2Key_Bgra8_Studio_Mmx(f.src, f.dst, f.key, f.width, f.height, 0, 0, 0);
     }},
    {"RgbToYuy2Key_Bgra8_Studio_Sse2", 4,
     [](const Frame& f) {
         return bt709::RgbToYuy2Key_Bgra8_Studio_Sse2(f.src, f.dst, f.key, f.width, f.height, 0, 0, 0);
     }},
    {"RgbToYuy2_Argb8_Studio_Mmx", 4,
     [](const Frame& f) { return bt709::RgbToYuy2_Argb8_Studio_Mmx(f.src, f.dst, f.width, f.height, 0, 0); }},
    {"RgbToYuy2_Argb8_Studio_Sse2", 4,
     [](const Frame& f) { return bt709::RgbToYuy2_Argb8_Studio_Sse2(f.src, f.dst, f.width, f.height, 0, 0); }},
    {"RgbToYuy2Key_Argb8_Studio_Mmx", 4,
     [](const Frame& f) {
         return bt709::RgbToYuy2Key_Argb8_Studio_Mmx(f.src, f.dst, f.key, f.width, f.height, 0, 0, 0);
     }},
    {"RgbToYuy2Key_Argb8_Studio_Sse2", 4,
     [](const Frame& f) {
         return bt709::RgbToYuy2Key_Argb8_Studio_Sse2(f.src, f.dst, f.key, f.width, f.height, 0, 0, 0);
     }},
    {"RgbToYuy2_Bgra8_Full_Sse2", 4,
     [](const Frame& f) { return bt709::RgbToYuy2_Bgra8_Full_Sse2(f.src, f.dst, f.width, f.height, 0, 0); }},
    {"RgbToYuy2Key_Bgra8_Full_Sse2", 4,
     [](const Frame& f) {
         return bt709::RgbToYuy2Key_Bgra8_Full_Sse2(f.src, f.dst, f.key, f.width, f.height, 0, 0, 0);
     }},
    {"RgbToYuy2_Argb8_Full_Sse2", 4,
     [](const Frame& f) { return bt709::RgbToYuy2_Argb8_Full_Sse2(f.src, f.dst, f.width, f.height, 0, 0); }},
    {"RgbToYuy2Key_Argb8_Full_Sse2", 4,
     [](const Frame& f) {
         return bt709::RgbToYuy2Key_Argb8_Full_Sse2(f.src, f.dst, f.key, f.width, f.height, 0, 0, 0);
     }},
    {"Yuy2ToRgb_Bgra8_Studio_Sse2", 2,
     [](const Frame& f) { return bt709::Yuy2ToRgb_Bgra8_Studio_Sse2(f.src, 255, f.dst, f.width, f.height, 0, 0); }},
    {"RgbToVuya_Bgra8_Studio_Sse2", 4,
     [](const Frame& f) { return bt709::RgbToVuya_Bgra8_Studio_Sse2(f.src, f.dst, f.width, f.height, 0, 0); }},
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    const size_t pixels = size_t(kWidth) * kHeight;
    std::vector<uint8_t> src(pixels * 8), dst(pixels * 8), key(pixels * 2), copy(pixels * 8);
    std::mt19937 rng(12345);
    for (uint8_t& b : src) b = static_cast<uint8_t>(rng());
    const Frame frame{kWidth, kHeight, src.data(), dst.data(), key.data()};

    // One memcpy reference per distinct source size.
    std::map<int, std::vector<double>> copyTimes;
    for (const BenchCase& c : kCases) copyTimes[c.srcBytesPerPixel];
    std::vector<std::vector<double>> caseTimes(std::size(kCases));

    for (int round = 0; round < kWarmupRounds + kRounds; ++round) {
        for (auto& [bytesPerPixel, times] : copyTimes) {
            const auto t0 = std::chrono::steady_clock::now();
            std::memcpy(copy.data(), src.data(), pixels * bytesPerPixel);
            const auto t1 = std::chrono::steady_clock::now();
            if (round >= kWarmupRounds) times.push_back(Seconds(t1 - t0));
        }
        for (size_t i = 0; i < std::size(kCases); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const int result = kCases[i].run(frame);
            const auto t1 = std::chrono::steady_clock::now();
            if (result != 0) {
                std::printf("%s failed (%d)\n", kCases[i].name, result);
                return 1;
            }
            if (round >= kWarmupRounds) caseTimes[i].push_back(Seconds(t1 - t0));
        }
    }

    std::printf("%ux%u frame, median of %d rounds\n", kWidth, kHeight, kRounds);
    for (const auto& [bytesPerPixel, times] : copyTimes) {
        const double t = Median(times);
        std::printf("%-34s %8.3f ms %9.1f Mpx/s  (memcpy of %d bytes per pixel, %.2f GB/s)\n", "memcpy", t * 1e3,
                    pixels / t / 1e6, bytesPerPixel, pixels * bytesPerPixel / t / 1e9);
    }
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const double t = Median(caseTimes[i]);
        const double ratio = t / Median(copyTimes[kCases[i].srcBytesPerPixel]);
        std::printf("%-34s %8.3f ms %9.1f Mpx/s  %.2f x memcpy\n", kCases[i].name, t * 1e3, pixels / t / 1e6, ratio);
    }
    return 0;
}
