// Frames from the host to the monitor: the host's channel layouts, the
// project's format reaching the device, frames the plug-in must refuse, the
// output switch, activation, and a message that comes while a frame is in
// progress on a render thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "frame_check.h"
#include "test_thread.h"

using namespace mirage_kit;

namespace {

constexpr int kWidth = 720;   // the default world's first mode: the frame is placed directly
constexpr int kHeight = 486;

class MirageFrames : public MirageDeviceTest {
protected:
    void SetUp() override
    {
        MirageDeviceTest::SetUp();
        ASSERT_EQ(Host().OpenFromWindow(), 1);
        Host().ClearCalls();
    }
    // A sequence of `frames` frames of the layout; each one committed as the
    // kernels convert the host bytes. A non-zero extraPitch makes the frame
    // image's lines wider than the picture, its pixels pre-filled: the copy
    // must step by the image's pitch and read no more than the host's lines.
    void PlayAndCheck(const HostLayout& layout, int frames, int extraPitch = 0)
    {
        MirageHost& host = Host();
        host.SetFrame(kWidth, kHeight, layout.r, layout.g, layout.b, layout.a);
        core_.ClearCallLog();
        core_.SetNewImageLayout(extraPitch, extraPitch ? 0xEE : -1);
        const int started = host.SequenceStart(0);
        core_.SetNewImageLayout(0, -1);
        ASSERT_EQ(started, 1);
        const std::string made = std::string("CreateImage 1 | 720x486 {0,0,720,486} ") + layout.imageFourcc + " 32";
        EXPECT_TRUE(HasLine(core_.CallLog(true), made)) << made;
        for (int i = 0; i < frames; ++i) {
            SCOPED_TRACE(i);
            FillHostFrame(host.pixels(), kWidth * kHeight * 4, i);
            ASSERT_EQ(host.Work(), 1);
            ExpectCommitted(layout, kWidth, kHeight);
        }
        host.SequenceFinish();
    }
};

// ARGB and BGRA are copied as they are, every other layout repacked to
// A, R, G, B on every frame of the sequence; into a frame image of the
// core engine's own lines and into one with padded lines.
TEST_F(MirageFrames, HostLayoutsCommittedByteForByte)
{
    for (int extraPitch : {0, 64}) {
        for (const HostLayout* layout : {&kArgb, &kBgra, &kRgba, &kAbgr}) {
            SCOPED_TRACE(std::string(layout->name) + " extra pitch " + std::to_string(extraPitch));
            PlayAndCheck(*layout, 3, extraPitch);
        }
    }
    // One device open for all of them: the request never changed.
    int attaches = 0;
    for (const std::string& line : device_.CallLog()) attaches += line.compare(0, 7, "Attach ") == 0;
    EXPECT_EQ(attaches, 1);
}

// The layout is read from the context for every frame, not kept from the
// sequence start: a host that changes its channel offsets to R, G, B, A
// after starting an "ARGB" sequence gets its frames repacked.
TEST_F(MirageFrames, LayoutReadOnEveryFrame)
{
    MirageHost& host = Host();
    host.SetFrame(kWidth, kHeight, kArgb.r, kArgb.g, kArgb.b, kArgb.a);
    ASSERT_EQ(host.SequenceStart(0), 1);
    const int8_t rgba[4] = {static_cast<int8_t>(kRgba.r), static_cast<int8_t>(kRgba.g),
                            static_cast<int8_t>(kRgba.b), static_cast<int8_t>(kRgba.a)};
    host.SetContextBytes(kCtxOffsetRed, rgba, sizeof rgba);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        FillHostFrame(host.pixels(), kWidth * kHeight * 4, 20 + i);
        ASSERT_EQ(host.Work(), 1);
        ExpectCommitted(kRgba, kWidth, kHeight);
    }
    host.SequenceFinish();
}

// The project's rate and pixel aspect take part in the device's configure:
// a changed project reopens the device, an unchanged one keeps it.
TEST_F(MirageFrames, ProjectFormatReachesTheDevice)
{
    MirageHost& host = Host();
    host.SetFrame(kWidth, kHeight, kArgb.r, kArgb.g, kArgb.b, kArgb.a);
    const struct {
        const char* info;
        bool reopens;
    } sequences[] = {
        {"\"Clip\" 720 486 0.9 29.97", true},  // from 1/1 and 1/1
        {"\"Clip\" 720 486 0.9 29.97", false},
        {"\"Clip\" 720 486 0.9 25", true},
        {"\"Clip\" 720 486 0.90001 25", true},  // aspect back to 1/1
        {nullptr, true},                       // no project: rate back to 1/1
        {nullptr, false},
    };
    ASSERT_EQ(host.PlaySequence(1, nullptr), 1);  // whatever the earlier tests left
    for (const auto& s : sequences) {
        SCOPED_TRACE(s.info ? s.info : "no project");
        host.ClearCommands();
        if (s.info) host.SetProject("12", s.info);
        device_.ClearCallLog();
        EXPECT_EQ(host.PlaySequence(1, nullptr), 1);
        EXPECT_EQ(DeviceLogged("Attach "), s.reopens);
    }
    host.ClearCommands();
}

// Frames the plug-in cannot read safely: refused before any device call.
TEST_F(MirageFrames, UnreadableFramesTouchNoDevice)
{
    MirageHost& host = Host();
    struct StartCase {
        const char* what;
        int width, height;
        int8_t offsets[4];
    };
    const StartCase starts[] = {
        {"zero width", 0, kHeight, {1, 2, 3, 0}},
        {"negative height", kWidth, -2, {1, 2, 3, 0}},
        {"byte count overflows", 46341, 46341, {1, 2, 3, 0}},
        {"red offset past the pixel", kWidth, kHeight, {4, 2, 3, 0}},
        {"negative alpha offset", kWidth, kHeight, {1, 2, 3, -1}},
    };
    host.SetFrame(kWidth, kHeight, 1, 2, 3, 0);
    for (const StartCase& c : starts) {
        SCOPED_TRACE(c.what);
        host.SetContextInt(kCtxWidth, c.width);
        host.SetContextInt(kCtxHeight, c.height);
        host.SetContextBytes(kCtxOffsetRed, c.offsets, 4);
        device_.ClearCallLog();
        host.ClearCalls();
        EXPECT_EQ(host.SequenceStart(0), 0);
        EXPECT_TRUE(device_.CallLog().empty());
        EXPECT_TRUE(host.Calls().empty());
    }

    // After a good start: frames that no longer match the sequence.
    struct WorkCase {
        const char* what;
        std::function<void(MirageHost&)> spoil;
    };
    const WorkCase works[] = {
        {"no image record", [](MirageHost& h) { h.SetContextPointer(kCtxImage, nullptr); }},
        {"no pixels",
         [](MirageHost& h) {
             const void* none = nullptr;
             memcpy(h.imageRecord() + kImagePixels, &none, sizeof none);
         }},
        {"wider than at start", [](MirageHost& h) { h.SetContextInt(kCtxWidth, kWidth + 2); }},
        {"shorter than at start", [](MirageHost& h) { h.SetContextInt(kCtxHeight, kHeight - 1); }},
        {"offset past the pixel", [](MirageHost& h) { h.contextBytes()[kCtxOffsetBlue] = 5; }},
    };
    for (const WorkCase& c : works) {
        SCOPED_TRACE(c.what);
        host.SetFrame(kWidth, kHeight, 1, 2, 3, 0);
        ASSERT_EQ(host.SequenceStart(0), 1);
        c.spoil(host);
        device_.ClearCallLog();
        EXPECT_EQ(host.Work(), 0);
        EXPECT_TRUE(device_.CallLog().empty());
        host.SetContextPointer(kCtxImage, host.imageRecord());
        host.SequenceFinish();
    }

    // No frame image: the sequence finished, or never started.
    device_.ClearCallLog();
    host.SetFrame(kWidth, kHeight, 1, 2, 3, 0);
    EXPECT_EQ(host.Work(), 0);
    host.SequenceFinish();
    EXPECT_TRUE(device_.CallLog().empty());
}

// A frame the device refuses is not committed, and the sequence goes on. A
// commit the device refuses is not reported: the frame still counts as shown.
TEST_F(MirageFrames, FailedBuffersCommitNothing)
{
    MirageHost& host = Host();
    host.SetFrame(kWidth, kHeight, kBgra.r, kBgra.g, kBgra.b, kBgra.a);
    ASSERT_EQ(host.SequenceStart(0), 1);
    TestbedDeviceKnob knob = TestbedDeviceKnobFor(TestbedDeviceCallGetAuxBuffer, TestbedDeviceActionFail);
    knob.count = 1;
    device_.AddKnob(knob);
    device_.ClearCallLog();
    EXPECT_EQ(host.Work(), 0);
    EXPECT_FALSE(DeviceLogged("SubmitAuxBuffer"));
    FillHostFrame(host.pixels(), kWidth * kHeight * 4, 7);
    EXPECT_EQ(host.Work(), 1);
    ExpectCommitted(kBgra, kWidth, kHeight);

    knob = TestbedDeviceKnobFor(TestbedDeviceCallSubmitVideoBuffer, TestbedDeviceActionFail);
    knob.count = 1;
    device_.AddKnob(knob);
    device_.ClearCallLog();
    EXPECT_EQ(host.Work(), 1);
    EXPECT_TRUE(DeviceLogged("SubmitVideoBuffer"));
    EXPECT_FALSE(DeviceLogged("SubmitAuxBuffer"));
    host.SequenceFinish();
}

// Messages 110 and 1007 put the host's current frame on the monitor at once,
// as a sequence of one frame; other messages show nothing.
TEST_F(MirageFrames, MessagesShowTheCurrentFrame)
{
    MirageHost& host = Host();
    host.SetFrame(kWidth, kHeight, kBgra.r, kBgra.g, kBgra.b, kBgra.a);
    const struct {
        int message;
        bool shows;
    } cases[] = {{kMsgRedraw, true}, {kMsgFrameChanged, true}, {kMsgWindowClosing + 1, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        FillHostFrame(host.pixels(), kWidth * kHeight * 4, 30 + c.message);
        const int before = device_.SnapshotCount();
        int data[8] = {};
        EXPECT_EQ(host.MsgFromWindow(c.message, data), 1);
        EXPECT_EQ(device_.SnapshotCount() > before, c.shows);
        if (c.shows) ExpectCommitted(kBgra, kWidth, kHeight);
    }
    // The frame image of that one frame is dropped again.
    device_.ClearCallLog();
    EXPECT_EQ(host.Work(), 0);
    EXPECT_TRUE(device_.CallLog().empty());
}

// "Enable Video Output" off shows black and stops the device; sequences
// then fail; on again re-sends the host's current frame.
TEST_F(MirageFrames, OutputSwitchBlanksStopsAndResends)
{
    MirageHost& host = Host();
    host.SetFrame(kWidth, kHeight, kArgb.r, kArgb.g, kArgb.b, kArgb.a);
    FillHostFrame(host.pixels(), kWidth * kHeight * 4, 3);
    ASSERT_EQ(host.PlaySequence(1, nullptr), 1);

    device_.ClearCallLog();
    EXPECT_EQ(host.ControlUsed(12), 1);
    const Yuy2Frame black = LastCommitted();
    for (size_t i = 0; i < black.picture.size(); i += 4)
        ASSERT_EQ(memcmp(&black.picture[i], "\x10\x80\x10\x80", 4), 0) << "byte " << i;
    // The plug-in's own black frame, then the one of switching output off.
    int submits = 0;
    for (const std::string& line : device_.CallLog()) submits += line.compare(0, 17, "SubmitVideoBuffer") == 0;
    EXPECT_EQ(submits, 2);
    EXPECT_TRUE(DeviceLogged("Detach "));
    EXPECT_EQ(device_.OutputState().attachedMode, -1);
    EXPECT_EQ(device_.OutputState().running, 0);

    device_.ClearCallLog();
    EXPECT_EQ(host.SequenceStart(0), 0);
    EXPECT_EQ(host.Work(), 0);
    EXPECT_TRUE(device_.CallLog().empty());

    FillHostFrame(host.pixels(), kWidth * kHeight * 4, 4);
    EXPECT_EQ(host.ControlUsed(12), 1);
    EXPECT_TRUE(DeviceLogged("Attach "));
    EXPECT_EQ(device_.OutputState().running, 1);
    ExpectCommitted(kArgb, kWidth, kHeight);
}

// Output follows the host's activation: losing it shows black and stops the
// device; regaining it runs the device again, and the next sequence reopens.
// Every sequence start switches output on, also while the host is inactive.
TEST_F(MirageFrames, ActivationFollowsTheMainWindow)
{
    MirageHost& host = Host();
    host.SetFrame(kWidth, kHeight, kRgba.r, kRgba.g, kRgba.b, kRgba.a);
    ASSERT_EQ(host.PlaySequence(1, nullptr), 1);

    device_.ClearCallLog();
    host.Activate(false);
    EXPECT_TRUE(DeviceLogged("SubmitVideoBuffer"));
    EXPECT_TRUE(DeviceLogged("Detach "));
    EXPECT_EQ(device_.OutputState().attachedMode, -1);

    device_.ClearCallLog();
    host.Activate(true);
    EXPECT_TRUE(DeviceLogged("Run d0 1"));

    device_.ClearCallLog();
    FillHostFrame(host.pixels(), kWidth * kHeight * 4, 9);
    ASSERT_EQ(host.PlaySequence(1, nullptr), 1);
    EXPECT_TRUE(DeviceLogged("Attach "));
    ExpectCommitted(kRgba, kWidth, kHeight);

    // A sequence that starts while the host is inactive asks for output
    // before it configures the device, then reopens it and shows its frame.
    host.Activate(false);
    device_.ClearCallLog();
    FillHostFrame(host.pixels(), kWidth * kHeight * 4, 10);
    ASSERT_EQ(host.PlaySequence(1, nullptr), 1);
    const std::vector<std::string> log = device_.CallLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "Run d0 1");
    EXPECT_EQ(log[1], "Update d0 0 0");
    EXPECT_TRUE(DeviceLogged("Attach "));
    ExpectCommitted(kRgba, kWidth, kHeight);
    host.Activate(true);
}

// The host's message thread asks for its current frame (message 110) while a
// render thread's frame is held inside the device: the message waits, so the
// frame image the render thread converts is not replaced under it, and both
// frames reach the monitor whole.
TEST_F(MirageFrames, MessageWaitsForTheFrameInProgress)
{
    MirageHost& host = Host();
    host.SetFrame(kWidth, kHeight, kRgba.r, kRgba.g, kRgba.b, kRgba.a);
    FillHostFrame(host.pixels(), kWidth * kHeight * 4, 11);
    const Yuy2Frame first = ExpectedFrame(kRgba, host.pixels(), kWidth, kHeight);
    ASSERT_EQ(host.SequenceStart(0), 1);

    const int hold = HoldNextVideoBuffer();
    int workResult = -1;
    TestThread render([&] { workResult = host.Work(); });
    ASSERT_TRUE(device_.WaitHeld(hold, 5000));

    TestThread message([&] { host.MsgFromWindow(kMsgRedraw, nullptr); });
    EXPECT_FALSE(message.Wait(200));
    const size_t logged = device_.CallLog().size();
    device_.ReleaseHeld(hold);
    render.Join();
    EXPECT_EQ(workResult, 1);

    message.Join();
    EXPECT_GT(device_.CallLog().size(), logged);

    // Snapshots: the render thread's frame, then the message's.
    const int last = device_.LastSnapshot(TestbedDeviceSnapshotVideo);
    ASSERT_GE(last, 1);
    int previous = last - 1;
    TestbedDeviceSnapshot s = {};
    while (previous >= 0 && device_.Snapshot(previous, &s) == S_OK && s.kind != TestbedDeviceSnapshotVideo)
        --previous;
    EXPECT_TRUE(device_.SnapshotBytes(previous, 0) == first.picture);
    EXPECT_TRUE(device_.SnapshotBytes(last, 0) == first.picture);
    host.SequenceFinish();
}

// A render thread's sequence start waits inside the host (its project
// query) while the message thread asks for the current frame: the message's
// frame reaches the device only after the sequence start is done.
TEST_F(MirageFrames, MessageWaitsForTheSequenceStart)
{
    MirageHost& host = Host();
    host.SetFrame(kWidth, kHeight, kArgb.r, kArgb.g, kArgb.b, kArgb.a);
    FillHostFrame(host.pixels(), kWidth * kHeight * 4, 12);
    host.HoldCommand("tv_ProjectCurrentID");
    int startResult = -1;
    TestThread render([&] { startResult = host.SequenceStart(0); });
    ASSERT_TRUE(host.WaitCommandHeld(5000));
    device_.ClearCallLog();

    TestThread message([&] { host.MsgFromWindow(kMsgRedraw, nullptr); });
    EXPECT_FALSE(message.Wait(200));
    EXPECT_TRUE(device_.CallLog().empty());
    host.ReleaseCommand();
    render.Join();
    message.Join();
    EXPECT_EQ(startResult, 1);
    ExpectCommitted(kArgb, kWidth, kHeight);
    host.SequenceFinish();
}

}  // namespace
