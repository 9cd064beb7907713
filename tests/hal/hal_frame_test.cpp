// A whole frame as every adapter hands it off: a test card through
// CHalConvert into the device, the committed bytes against the kernels.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hal_fixture.h"
#include "pixel_kernels.h"
#include "test_card.h"
#include "testbed_core_engine.h"

namespace {

class HalFrameTest : public HalDeviceTest {};

TEST_F(HalFrameTest, TestCardThroughTheHal)
{
    const struct {
        int width, height, aspectX, aspectY;
        PixelKernelKeyFn kernel;  // the conversion the frame's width calls for
    } cases[] = {
        {720, 486, 648, 720, bt601::RgbToYuy2Key_Bgra8_Studio_Sse2},
        {1920, 1080, 1, 1, bt709::RgbToYuy2Key_Bgra8_Studio_Sse2},
    };
    TestbedDeviceFrames frames = world_.Frames();
    frames.withKeyPlane = 1;
    frames.extraPitch = 0;
    frames.chooseRect = 0;
    frames.auxSize = 2002;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        world_.EmptyWorld();
        world_.SetFrames(frames);
        OneChannelDevice(0, {ModeDesc(720, 486, 648, 720), ModeDesc(1920, 1080, 1, 1)});
        ASSERT_EQ(Hal()->Start(0, c.width, c.height, nullptr, nullptr, 1), 1);

        // The host's pixels with alpha; the converter clears it, so the key is 0.
        const std::vector<uint32_t> card = MakeTestCard(c.width, c.height, 3);
        OutputFrame(card.data(), c.width, c.height, c.aspectX, c.aspectY);

        std::vector<uint32_t> opaque(card);
        for (uint32_t& p : opaque) p &= 0x00FFFFFF;
        std::vector<BYTE> yuy2(static_cast<size_t>(c.width) * c.height * 2);
        std::vector<BYTE> key(static_cast<size_t>(c.width) * c.height * 2);
        ASSERT_EQ(c.kernel(opaque.data(), yuy2.data(), key.data(), c.width, c.height, 0, 0, 0), 0);

        const int video = world_.LastSnapshot(TestbedDeviceSnapshotVideo);
        TestbedDeviceSnapshot shot = {};
        ASSERT_EQ(world_.Snapshot(video, &shot), S_OK);
        EXPECT_EQ(shot.width, c.width);
        EXPECT_EQ(shot.height, c.height);
        EXPECT_TRUE(world_.SnapshotBytes(video) == yuy2) << "picture differs from the kernel's";
        EXPECT_TRUE(world_.SnapshotBytes(video, 1) == key) << "key plane differs from the kernel's";
        const std::vector<BYTE> aux = world_.SnapshotBytes(world_.LastSnapshot(TestbedDeviceSnapshotAux));
        EXPECT_EQ(aux, std::vector<BYTE>(2002, 0));
        hal_.reset();
    }
}

}  // namespace

namespace {

// The converter's cached images outlast an unchanged configure and go with a reopen.
TEST_F(HalFrameTest, StartTellsTheConverterWhetherTheDeviceWasReopened)
{
    TestbedCoreEngine core(L"VrxCore.DLL");
    OneChannelDevice(0, {ModeDesc(720, 486, 648, 720), ModeDesc(720, 576, 768, 720, 25, 1)});
    const std::vector<uint32_t> card = MakeTestCard(720, 486, 0);
    ASSERT_EQ(Hal()->Start(0, 720, 486, nullptr, nullptr, 1), 1);
    OutputFrame(card.data(), 720, 486, 648, 720);
    const LONG cached = core.LiveObjects(TestbedKindImage);
    EXPECT_GT(cached, 0);
    EXPECT_EQ(Hal()->Start(0, 720, 486, nullptr, nullptr, 1), 1);
    EXPECT_EQ(core.LiveObjects(TestbedKindImage), cached);
    EXPECT_EQ(Hal()->Start(0, 720, 576, nullptr, nullptr, 1), 1);
    EXPECT_LT(core.LiveObjects(TestbedKindImage), cached);
    // A failed configure leaves the converter alone.
    world_.Knob(TestbedDeviceCallAttach, TestbedDeviceActionFail);
    EXPECT_EQ(Hal()->Start(0, 720, 486, nullptr, nullptr, 1), 0);
}

}  // namespace
