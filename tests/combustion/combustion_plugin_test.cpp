// QuorvexVideoOut.fbp driven by the testbed's combustion into the testbed
// device, one session in the order written (see combustion_session.h).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "combustion_session.h"
#include "test_thread.h"

namespace {

using Texts = std::vector<std::string>;

constexpr BYTE kYuy2Black[4] = {0x10, 0x80, 0x10, 0x80};

bool AllBlack(const std::vector<BYTE>& yuy2)
{
    if (yuy2.empty() || yuy2.size() % 4) return false;
    for (size_t i = 0; i < yuy2.size(); i += 4)
        if (std::memcmp(&yuy2[i], kYuy2Black, 4) != 0) return false;
    return true;
}

bool AllZero(const std::vector<BYTE>& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](BYTE b) { return b == 0; });
}

// An object from the factory, destroyed through slot 12 at the end.
class HostObject {
public:
    HostObject() : m_object(CombustionSession::Get().plugin.NewObject()), slots(m_object) {}
    ~HostObject()
    {
        if (m_object) slots.Destroy();
    }
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    FrameBufferInterface* get() const { return m_object; }

private:
    FrameBufferInterface* m_object;

public:
    SlotCaller slots;
};

class CombustionPlugin : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s.device.loaded()) << "the testbed device is not registered";
        ASSERT_TRUE(s.plugin.loaded()) << "QuorvexVideoOut.fbp or its export is missing";
        s.device.ClearCallLog();
        s.texts.Take();
        firstSnapshot_ = s.device.SnapshotCount();
    }

    // Shows a frame and checks the device got it byte for byte, with a key
    // plane of zeros (alpha is cleared) and an auxiliary buffer zeroed whole.
    void ExpectShown(HostObject& object, HostFrame& frame, DWORD colorSpace)
    {
        SCOPED_TRACE(std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
                     " ColorSpace " + std::to_string(colorSpace));
        s.SetColorSpace(colorSpace);
        const int before = s.device.SnapshotCount();
        object.slots.ShowFrame(frame.record());
        EXPECT_TRUE(frame.RecordIntact());

        const int video = s.device.LastSnapshot(TestbedDeviceSnapshotVideo);
        const int aux = s.device.LastSnapshot(TestbedDeviceSnapshotAux);
        ASSERT_GE(video, before) << "no frame committed";
        ASSERT_GE(aux, before) << "no auxiliary buffer committed";
        TestbedDeviceSnapshot shot = {};
        ASSERT_EQ(s.device.Snapshot(video, &shot), S_OK);
        ASSERT_EQ(shot.width, frame.width());
        ASSERT_EQ(shot.height, frame.height());
        EXPECT_TRUE(s.device.SnapshotBytes(video) == ExpectedYuy2(frame, colorSpace))
            << "the picture differs from the kernel's";
        if (shot.keySize) {
            EXPECT_TRUE(AllZero(s.device.SnapshotBytes(video, 1))) << "key plane";
        }
        const std::vector<BYTE> auxBytes = s.device.SnapshotBytes(aux);
        EXPECT_FALSE(auxBytes.empty());
        EXPECT_TRUE(AllZero(auxBytes)) << "auxiliary buffer of " << auxBytes.size() << " bytes";
    }

    CombustionSession& s = CombustionSession::Get();
    int firstSnapshot_ = 0;
};

TEST_F(CombustionPlugin, BeforeAnyInitializeNothingIsDriven)
{
    HostObject object;
    ASSERT_NE(object.get(), nullptr);
    HostFrame frame(720, 486);
    frame.FillTestCard(0);
    object.slots.ShowFrame(frame.record());
    // Without a HAL the record is not even read.
    void* unreadable = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(unreadable, nullptr);
    object.slots.ShowFrame(static_cast<FrameBufferImage*>(unreadable));
    VirtualFree(unreadable, 0, MEM_RELEASE);
    EXPECT_EQ(object.slots.Clear(), 0) << "Clear without a HAL";
    EXPECT_EQ(s.texts.Take(), (Texts{"Clear\n"}));
    EXPECT_TRUE(s.device.CallLog().empty());
    EXPECT_EQ(s.device.SnapshotCount(), firstSnapshot_);
    EXPECT_EQ(s.device.LiveObjects(), 0);
}

// The first Initialize opens for 640 x 480: no mode of that size, so the
// smallest it fits, NTSC; and shows black. A second, from another object,
// only shows black again.
TEST_F(CombustionPlugin, FirstInitializeOpensFor640x480AndShowsBlack)
{
    HostObject first, second;
    for (HostObject* object : {&first, &second}) {
        const bool opening = object == &first;
        SCOPED_TRACE(opening ? "first Initialize" : "second Initialize");
        s.device.ClearCallLog();
        const int before = s.device.SnapshotCount();
        EXPECT_TRUE(object->slots.Initialize());
        EXPECT_EQ(s.texts.Take(), (Texts{"Initialize\n", "Clear\n"}));
        EXPECT_EQ(s.device.Logged("Attach ").size(), opening ? 1u : 0u);
        if (opening) {
            EXPECT_EQ(s.device.Logged("Attach ")[0], "Attach d0 0 d0.i0.m0 0");
        }
        EXPECT_EQ(s.device.OutputState().running, 1);

        const std::vector<int> shown = s.VideoSnapshotsSince(before);
        ASSERT_EQ(shown.size(), 1u);
        TestbedDeviceSnapshot shot = {};
        ASSERT_EQ(s.device.Snapshot(shown[0], &shot), S_OK);
        EXPECT_EQ(shot.width, 720);
        EXPECT_EQ(shot.height, 486);
        EXPECT_TRUE(AllBlack(s.device.SnapshotBytes(shown[0])));
    }
}

// Every slot by number, with the stack pointer checked after each call (in
// SlotCaller), and the debugger texts in order.
TEST_F(CombustionPlugin, EverySlotByNumber)
{
    HostObject a, b;
    SlotCaller& slots = a.slots;

    const uint32_t name = slots.Call(kSlotGetName);
    ASSERT_NE(name, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "Quorvex Video Out");
    EXPECT_EQ(b.slots.Call(kSlotGetName), name) << "one constant for every object";

    EXPECT_EQ(slots.Call(kSlotInitialize) & 0xFF, 1u);
    slots.Call(kSlotFinalize);
    EXPECT_EQ(slots.Call(kSlotGetFlagA) & 0xFF, 0u);
    EXPECT_EQ(slots.Call(kSlotGetFlagB) & 0xFF, 0u);
    slots.Call(kSlotNotify);
    EXPECT_EQ(slots.Call(kSlotGetValue, {0x12345678}), 0u);

    HostFrame frame(720, 486);
    frame.FillTestCard(1);
    const int before = s.device.SnapshotCount();
    slots.Call(kSlotShowFrame,
               {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame.record())), 11, 12, 13, 14, 15});
    const int shown = s.device.LastSnapshot(TestbedDeviceSnapshotVideo);
    ASSERT_GE(shown, before) << "ShowFrame committed no frame";
    EXPECT_TRUE(s.device.SnapshotBytes(shown) == ExpectedYuy2(frame, 1));

    EXPECT_EQ(slots.Call(kSlotClear), 1u);
    EXPECT_EQ(slots.Call(kSlotSetValuePair, {5, 7}), 5u);
    EXPECT_EQ(slots.Call(kSlotSetValuePair, {static_cast<uint32_t>(-3), 9}), static_cast<uint32_t>(-3));
    EXPECT_EQ(slots.Call(kSlotResetValuePair), static_cast<uint32_t>(-1));
    EXPECT_EQ(slots.Call(kSlotResetValuePair), static_cast<uint32_t>(-1));
    slots.Call(kSlotNotifyValue, {42});

    EXPECT_EQ(s.texts.Take(), (Texts{"Initialize\n", "Clear\n", "Finalize\n", "Clear\n"}));

    // Slot 12 deletes through slot 13; slot 13 itself, with the host's flag
    // to free, is the other way an object goes.
    FrameBufferInterface* other = s.plugin.NewObject();
    ASSERT_NE(other, nullptr);
    SlotCaller(other).Call(kSlotDeletingDestructor, {1});
    EXPECT_TRUE(s.texts.Take().empty());
}

TEST_F(CombustionPlugin, FramesCommittedByteForByte)
{
    struct Case {
        int width;
        int height;
        DWORD colorSpace;  // 1 studio levels, 2 full range
    };
    const Case cases[] = {
        {720, 486, 1}, {720, 486, 2},      // BT.601
        {1920, 1080, 1}, {1920, 1080, 2},  // BT.709
        {1280, 720, 2},
    };
    HostObject object;
    int phase = 0;
    for (const Case& c : cases) {
        HostFrame frame(c.width, c.height);
        frame.FillTestCard(++phase);
        ExpectShown(object, frame, c.colorSpace);
    }
    s.SetColorSpace(1);
}

TEST_F(CombustionPlugin, NewSizeReopensSameSizeReuses)
{
    HostObject object;
    HostFrame ntsc(720, 486), hd(1920, 1080);
    ntsc.FillTestCard(3);
    hd.FillTestCard(4);
    ExpectShown(object, ntsc, 1);

    s.device.ClearCallLog();
    ExpectShown(object, ntsc, 1);
    EXPECT_TRUE(s.device.Logged("Attach ").empty()) << "the same size reopened the device";

    ExpectShown(object, hd, 1);
    EXPECT_EQ(s.device.Logged("Attach "), (std::vector<std::string>{"Attach d0 0 d0.i0.m3 0"}));
}

// The source image cannot be made after a reopen: the conversion fails, and
// the frame is committed all the same, showing what the device handed out,
// with the auxiliary buffer zeroed.
TEST_F(CombustionPlugin, ConversionFailureStillCommits)
{
    HostObject object;
    HostFrame pal(720, 576);
    pal.FillTestCard(5);
    s.device.ClearCallLog();
    s.core.FailNext(TestbedCallCreateImage, 1, E_OUTOFMEMORY);
    object.slots.ShowFrame(pal.record());
    s.core.Reset();

    // After the reopen, the frame's hand-off in full.
    const std::vector<std::string> log = s.device.CallLog();
    const auto run = std::find(log.begin(), log.end(), "Run d0 1");
    ASSERT_NE(run, log.end());
    EXPECT_EQ(std::vector<std::string>(run + 1, log.end()),
              (std::vector<std::string>{"GetVideoBuffer d0 0 0", "GetAuxBuffer d0 0 0",
                                        "SubmitVideoBuffer d0 0", "SubmitAuxBuffer d0 0",
                                        "Update d0 0 0"}));
    EXPECT_EQ(s.device.Logged("Attach "), (std::vector<std::string>{"Attach d0 0 d0.i0.m1 0"}));

    TestbedDeviceSnapshot shot = {};
    const int video = s.device.LastSnapshot(TestbedDeviceSnapshotVideo);
    ASSERT_EQ(s.device.Snapshot(video, &shot), S_OK);
    EXPECT_EQ(shot.height, 576);
    const std::vector<BYTE> picture = s.device.SnapshotBytes(video);
    const DWORD fill = s.device.Frames().pictureFill;
    bool deviceBytes = !picture.empty();
    for (size_t i = 0; deviceBytes && i + 4 <= picture.size(); i += 4)
        deviceBytes = std::memcmp(&picture[i], &fill, 4) == 0;
    EXPECT_TRUE(deviceBytes) << "the frame shows what the device handed out";
    EXPECT_TRUE(AllZero(s.device.SnapshotBytes(s.device.LastSnapshot(TestbedDeviceSnapshotAux))));

    // The next frame converts again.
    ExpectShown(object, pal, 1);
}

// The device hands out a frame but no auxiliary buffer: nothing is committed,
// and the frame the HAL gave back is released (no image left behind).
TEST_F(CombustionPlugin, NoAuxBufferCommitsNothingAndKeepsNothing)
{
    HostObject object;
    HostFrame frame(720, 576);
    frame.FillTestCard(8);
    object.slots.ShowFrame(frame.record());  // open at this size, converter images made
    const LONG images = s.core.LiveObjects(TestbedKindImage);

    s.device.Knob(TestbedDeviceCallGetAuxBuffer, TestbedDeviceActionFail, E_FAIL, 1, 1);
    s.device.ClearCallLog();
    object.slots.ShowFrame(frame.record());
    s.device.ClearKnobs();

    EXPECT_TRUE(s.device.Logged("SubmitAuxBuffer ").empty());
    EXPECT_TRUE(s.device.Logged("Update ").empty());
    EXPECT_EQ(s.core.LiveObjects(TestbedKindImage), images) << "a device frame was not released";
}

// Records the plug-in cannot read are not touched beyond the size words.
TEST_F(CombustionPlugin, UnreadableRecordsAreIgnored)
{
    struct Case {
        const char* what;
        int width;
        int height;
        bool pixels;
    };
    const Case cases[] = {
        {"no pixels", 720, 486, false},      {"zero width", 0, 486, true},
        {"zero height", 720, 0, true},       {"negative width", -720, 486, true},
        {"negative height", 720, -486, true}, {"65536 x 65536", 65536, 65536, true},
        {"2^31-1 x 1", 0x7FFFFFFF, 1, true},  {"46341 x 46341", 46341, 46341, true},
    };
    HostObject object;
    HostFrame frame(720, 486);
    frame.FillTestCard(6);
    object.slots.ShowFrame(nullptr);
    for (const Case& c : cases) {
        frame.RewriteRecord(c.width, c.height, c.pixels ? frame.pixels() : nullptr);
        object.slots.ShowFrame(frame.record());
        EXPECT_TRUE(frame.RecordIntact()) << c.what;
    }
    EXPECT_TRUE(s.device.CallLog().empty());
    EXPECT_EQ(s.device.SnapshotCount(), firstSnapshot_);
}

// Two host threads show frames through two objects at once. The converter's
// source image is shared, so every committed picture must be exactly one of
// the two frames, never a mixture.
TEST_F(CombustionPlugin, FramesFromTwoThreadsNeverMix)
{
    s.SetColorSpace(1);
    HostObject objects[2];
    HostFrame frames[2] = {HostFrame(720, 486), HostFrame(720, 486)};
    frames[0].FillTestCard(10);
    frames[1].Fill(20, 200, 90);
    const std::vector<BYTE> expected[2] = {ExpectedYuy2(frames[0], 1), ExpectedYuy2(frames[1], 1)};
    // The device open at this size first, so that only the frames commit.
    objects[0].get()->ShowFrame(frames[0].record(), 0, 0, 0, 0, 0);
    const int first = s.device.SnapshotCount();

    constexpr int kFramesEach = 8;
    auto showFrames = [&](int t) {
        for (int i = 0; i < kFramesEach; ++i) objects[t].get()->ShowFrame(frames[t].record(), 0, 0, 0, 0, 0);
    };
    {  // both threads done at the end of the block
        TestThread one([&] { showFrames(0); });
        TestThread two([&] { showFrames(1); });
    }

    const std::vector<int> shown = s.VideoSnapshotsSince(first);
    EXPECT_EQ(shown.size(), 2u * kFramesEach);
    for (int index : shown) {
        const std::vector<BYTE> picture = s.device.SnapshotBytes(index);
        EXPECT_TRUE(picture == expected[0] || picture == expected[1]) << "snapshot " << index;
    }
}

// Last: the host window goes. The watch stops the output and closes the HAL,
// which combustion never deletes; the plug-in then drives nothing, and
// reports as it does with no HAL.
TEST_F(CombustionPlugin, AfterTheHostWindowIsGoneCallsAreHarmless)
{
    ASSERT_TRUE(s.window.Close());
    EXPECT_EQ(s.device.LiveObjects(), 0) << "device objects left after the window went";
    EXPECT_EQ(s.core.LiveObjects(), 0) << "core-engine objects left after the window went";

    s.device.ClearCallLog();
    s.texts.Take();
    HostObject object;
    HostFrame frame(720, 486);
    frame.FillTestCard(7);
    EXPECT_TRUE(object.slots.Initialize());
    object.slots.ShowFrame(frame.record());
    EXPECT_EQ(object.slots.Clear(), 0);
    EXPECT_EQ(s.texts.Take(), (Texts{"Initialize\n", "Clear\n", "Clear\n"}));
    EXPECT_TRUE(s.device.CallLog().empty());
    EXPECT_EQ(s.device.LiveObjects(), 0);
    EXPECT_EQ(s.core.LiveObjects(), 0);
}

}  // namespace
