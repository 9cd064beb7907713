// The bitmap output device writing to the testbed output device: frames read
// from the host bitmap as floating-point colour, reduced by the host's rule,
// converted and committed byte for byte; every refusal reported as error 12
// with the description the device must name, in the states the device keeps.
#include <math.h>

#include <limits>

#include "pixel_kernels.h"
#include "max_test_host.h"
#include "testbed_core_engine.h"
#include "testbed_device.h"

namespace {

constexpr int kWidth = 720;  // the default world's first mode: 720x486, BT.601
constexpr int kHeight = 486;
constexpr BMMRES kReported = 0x0BAD;  // what the host's error report answers

class MaxOutput : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TheHost().plugin(), nullptr);
        ASSERT_TRUE(device_.loaded());
        device_.ClearKnobs();
        device_.ClearCallLog();
        TestbedMaxResetBmm();
        TestbedMaxSetIoErrorResult(kReported);
    }
    void TearDown() override
    {
        device_.ClearKnobs();
        TestbedMaxResetBmm();
        EXPECT_EQ(TestbedMaxLiveDevices(), 0);
    }

    // Error reports since SetUp, as (info, error) pairs.
    void ExpectReports(std::vector<const MaxImageInfo*> infos)
    {
        const std::vector<TestbedMaxIoError> errors = IoErrors();
        ASSERT_EQ(errors.size(), infos.size());
        for (size_t i = 0; i < infos.size(); ++i) {
            EXPECT_EQ(errors[i].info, infos[i]) << "report " << i;
            EXPECT_EQ(errors[i].error, 12) << "report " << i;
        }
    }

    TestbedDevice device_;
};

// The host's rule, one float to one byte, as the table of cases gives it.
struct ColourCase {
    float value;
    BYTE byte;
};
const ColourCase kColourCases[] = {
    {-0.1f, 0},   {0.0f, 0},     {0.25f, 63},   {0.5f, 127},  {128.0f / 255.0f, 128},
    {1.0f, 255},  {7.5f, 255},   {std::numeric_limits<float>::quiet_NaN(), 0},
    {0.75f, 191}, {-INFINITY, 0}, {INFINITY, 255}, {1.0f / 65535.0f, 0},
};

// A host picture: the colour cases along the top line, each in every
// channel position, and a smooth ramp elsewhere. Returns the B, G, R, 0
// pixels the device must make of it.
std::vector<BYTE> PaintPicture(FloatBitmap& map)
{
    std::vector<BYTE> expected(static_cast<size_t>(map.width()) * map.height() * 4, 0);
    const int cases = sizeof kColourCases / sizeof kColourCases[0];
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            float rgb[3];
            BYTE bytes[3];
            if (y == 0 && x < 3 * cases) {
                // Case x / 3 in channel x % 3, the other two a fixed grey.
                for (int c = 0; c < 3; ++c) {
                    const bool chosen = c == x % 3;
                    rgb[c] = chosen ? kColourCases[x / 3].value : 0.5f;
                    bytes[c] = chosen ? kColourCases[x / 3].byte : 127;
                }
            } else {
                rgb[0] = static_cast<float>(x) / (map.width() - 1);
                rgb[1] = static_cast<float>(y) / (map.height() - 1);
                rgb[2] = 1.0f - rgb[0] * 0.5f;
                for (int c = 0; c < 3; ++c)
                    bytes[c] = rgb[c] >= 1.0f ? 255 : static_cast<BYTE>(static_cast<int>(rgb[c] * 65535.0) >> 8);
            }
            map.Set(x, y, rgb[0], rgb[1], rgb[2], 0.25f);
            BYTE* out = &expected[(static_cast<size_t>(y) * map.width() + x) * 4];
            out[0] = bytes[2];
            out[1] = bytes[1];
            out[2] = bytes[0];
        }
    }
    return expected;
}

TEST_F(MaxOutput, WrittenFramesCommittedByteForByte)
{
    FloatBitmap map(kWidth, kHeight);
    const std::vector<BYTE> bgra = PaintPicture(map);
    std::vector<BYTE> yuy2(static_cast<size_t>(kWidth) * kHeight * 2);
    std::vector<BYTE> key(static_cast<size_t>(kWidth) * kHeight * 2);
    ASSERT_EQ(bt601::RgbToYuy2Key_Bgra8_Studio_Sse2(bgra.data(), yuy2.data(), key.data(), kWidth,
                                                    kHeight, 0, 0, 0),
              0);

    // The frame image as the core engine makes it, and with lines wider than
    // the picture whose pixels start out non-zero: the device must step by
    // the image's pitch and clear the bytes it never writes.
    struct Layout {
        const char* name;
        int extraPitch;
        int pixelFill;
    } const layouts[] = {{"plain", 0, -1}, {"padded and pre-filled", 64, 0xEE}};
    TestbedCoreEngine core(L"VrxCore.DLL");
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        core.SetNewImageLayout(layout.extraPitch, layout.pixelFill);
        MaxImageInfo info = MakeInfo(kWidth, kHeight);
        DeviceHolder device;
        const BMMRES opened = device->OpenOutput(&info, map.bitmap());
        core.SetNewImageLayout(0, -1);
        ASSERT_EQ(opened, 0);
        EXPECT_EQ(device->openMode(), 2);
        EXPECT_EQ(device->map(), map.bitmap());
        EXPECT_EQ(memcmp(device->info(), &info, sizeof info), 0);  // the whole description copied

        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const int before = device_.SnapshotCount();
            ASSERT_EQ(device->Write(frame), 0);
            const int video = device_.LastSnapshot(TestbedDeviceSnapshotVideo);
            const int aux = device_.LastSnapshot(TestbedDeviceSnapshotAux);
            ASSERT_GE(video, before);
            TestbedDeviceSnapshot shot = {};
            ASSERT_EQ(device_.Snapshot(video, &shot), S_OK);
            ASSERT_EQ(shot.width, kWidth);
            ASSERT_EQ(shot.height, kHeight);
            ASSERT_EQ(shot.pitch, kWidth * 2);
            EXPECT_TRUE(device_.SnapshotBytes(video) == yuy2) << "picture differs";
            // The fourth bytes were zeroed when the frame image was made: a transparent key.
            EXPECT_TRUE(device_.SnapshotBytes(video, 1) == key) << "key differs";
            const std::vector<BYTE> auxBytes = device_.SnapshotBytes(aux);
            ASSERT_FALSE(auxBytes.empty());
            EXPECT_EQ(std::count(auxBytes.begin(), auxBytes.end(), 0), static_cast<long>(auxBytes.size()));
        }
        EXPECT_EQ(device->Close(), 1);
        EXPECT_EQ(device->openMode(), 2);
    }
    EXPECT_TRUE(IoErrors().empty());
}

// The refusals after a successful open: the device's own description named
// as it must, and the device's states kept.
TEST_F(MaxOutput, RefusalsOfAnOpenDevice)
{
    FloatBitmap map(kWidth, kHeight);
    FloatBitmap other(kWidth, kHeight);
    MaxImageInfo info = MakeInfo(kWidth, kHeight);
    MaxImageInfo second = MakeInfo(kWidth, kHeight, 0x11);
    DeviceHolder device;
    const MaxImageInfo* own = device->info();
    ASSERT_EQ(device->OpenOutput(&info, map.bitmap()), 0);

    // A second open changes nothing.
    EXPECT_EQ(device->OpenOutput(&second, other.bitmap()), kReported);
    EXPECT_EQ(device->map(), map.bitmap());
    EXPECT_EQ(own->hostHead[0], 0x3C);

    // No storage: refused before anything is shown.
    int shown = device_.SnapshotCount();
    map.DropStorage(true);
    EXPECT_EQ(device->Write(0), kReported);
    map.DropStorage(false);

    // A storage read failing on a later line.
    map.FailLine(kHeight - 1);
    const int reads = map.Reads();
    EXPECT_EQ(device->Write(1), kReported);
    EXPECT_EQ(map.Reads() - reads, kHeight);
    map.FailLine(-1);
    EXPECT_EQ(device_.SnapshotCount(), shown);

    // The device cannot hand out a frame: refused, nothing committed.
    TestbedDeviceKnob knob = {TestbedDeviceCallGetVideoBuffer, TestbedDeviceActionFail,
                              E_OUTOFMEMORY, -1, -1, -1, 1, 1, nullptr};
    device_.AddKnob(knob);
    EXPECT_EQ(device->Write(2), kReported);
    device_.ClearKnobs();

    // Closed: neither written nor opened again.
    EXPECT_EQ(device->Write(3), 0);
    EXPECT_EQ(device->Close(), 1);
    EXPECT_EQ(device->Write(4), kReported);
    EXPECT_EQ(device->OpenOutput(&second, other.bitmap()), kReported);
    EXPECT_EQ(device->openMode(), 2);

    ExpectReports({&second, own, own, own, own, &second});
}

// Opens that fail once the description is copied: the device stays open for
// output with no frame image, so every write is refused.
TEST_F(MaxOutput, FailedOpensKeepTheDeviceUnwritable)
{
    constexpr int kNone = -1;
    struct Case {
        const char* name;
        int width, height;
        bool deviceFails;
        int coreFails;  // a TestbedCall of the core engine that fails once
    } const cases[] = {
        {"the device cannot be configured", 640, 480, true, kNone},
        {"no width", 0, 480, false, kNone},
        {"no height", 720, 0, false, kNone},
        {"the mode format cannot be cloned", kWidth, kHeight, false, TestbedCallFormatClone},
        {"the frame image cannot be made", kWidth, kHeight, false, TestbedCallCreateImage},
    };
    TestbedCoreEngine core(L"VrxCore.DLL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestbedMaxResetBmm();
        TestbedMaxSetIoErrorResult(kReported);
        FloatBitmap map(std::max(c.width, 1), std::max(c.height, 1));
        MaxImageInfo info = MakeInfo(c.width, c.height);
        DeviceHolder device;
        const MaxImageInfo* own = device->info();
        if (c.deviceFails) {
            const TestbedDeviceKnob knob = {TestbedDeviceCallQueryOutputControl,
                                            TestbedDeviceActionFail, E_NOINTERFACE, -1, -1, -1,
                                            1, -1, nullptr};
            device_.AddKnob(knob);
        }
        if (c.coreFails != kNone) core.FailNext(static_cast<TestbedCall>(c.coreFails), 1, E_OUTOFMEMORY);
        const int reads = map.Reads();
        EXPECT_EQ(device->OpenOutput(&info, map.bitmap()), kReported);
        device_.ClearKnobs();
        if (c.coreFails != kNone) core.FailNext(static_cast<TestbedCall>(c.coreFails), 0, S_OK);
        EXPECT_EQ(device->openMode(), 2);
        EXPECT_EQ(device->map(), map.bitmap());
        EXPECT_EQ(device->Write(0), kReported);
        EXPECT_EQ(map.Reads(), reads);
        ExpectReports({own, own});
    }
}

}  // namespace
