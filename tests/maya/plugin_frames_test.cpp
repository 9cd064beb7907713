// A Maya plug-in in the testbed host, one process per suite: each image the
// host hands over, what reaches the output device, and what the plug-in
// tells the host.
#include "plugin_fixture.h"

#include "pixel_kernels.h"

namespace {

// The committed frame the converter must make of a rendered image: the rows
// top-down, alpha cleared, through the BT.601 kernel at the user's levels.
struct ExpectedFrame {
    std::vector<BYTE> picture;
    std::vector<BYTE> key;
};

// Builds the expected device bytes by flipping the rows, clearing the top byte of each pixel and
// running the conversion kernel that the registry's ColorSpace value selects.
ExpectedFrame Expect(const Rendered& image)
{
    const int w = image.width, h = image.height;
    std::vector<uint32_t> topDown(static_cast<size_t>(w) * h);
    // Output row y takes source row h-1-y; with h = 48, output row 0 is source row 47 and output
    // row 47 is source row 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            topDown[static_cast<size_t>(y) * w + x] =
                image.pixels[static_cast<size_t>(h - 1 - y) * w + x] & 0x00FFFFFF;
    // colorSpace starts at 1, so a missing or unreadable value keeps the studio kernel; size is
    // the buffer size that RegGetValueA reads and updates.
    DWORD colorSpace = 1, size = sizeof colorSpace;
    RegGetValueA(HKEY_CURRENT_USER, "Software\\Quorvex\\Framewell\\Config", "ColorSpace",
                 RRF_RT_REG_DWORD, nullptr, &colorSpace, &size);
    ExpectedFrame frame;
    // Two bytes per pixel in each plane, so a 64x48 image gives 6144 bytes for the picture and
    // 6144 for the key.
    frame.picture.resize(static_cast<size_t>(w) * h * 2);
    frame.key.resize(static_cast<size_t>(w) * h * 2);
    // Only a stored value of 2 picks the full-range kernel; any other value, including the default
    // 1, picks the studio one.
    auto kernel = colorSpace == 2 ? bt601::RgbToYuy2Key_Bgra8_Full_Sse2
                                  : bt601::RgbToYuy2Key_Bgra8_Studio_Sse2;
    kernel(topDown.data(), frame.picture.data(), frame.key.data(), w, h, 0, 0, 0);
    return frame;
}

// Shares one host, device and plug-in across every test in the suite, so each test sees the state
// the tests before it left behind.
class Frames : public PluginSuite {
protected:
    static void SetUpTestSuite()
    {
        OpenSuite();
        // Initialises the plug-in only once per suite, and initLog_ keeps the host log from that
        // call for the registration test.
        ASSERT_EQ(host_->Initialize(1), 0);
        initLog_ = MayaHost::Log();
    }
    static void TearDownTestSuite() { CloseSuite(); }
    void SetUp() override
    {
        // Knobs and the call log are cleared before each test, so a failure injected by one test
        // cannot reach the next.
        device_->ClearKnobs();
        device_->ClearCallLog();
    }

    // The one callback's answers to an image, with the stack checked.
    static bool Render(const MayaRenderRecord& data)
    {
        // Returns false when the host reports other than exactly one callback result; otherwise
        // the postProcess and stack checks must pass and the callback's render answer is returned.
        const auto results = host_->Render(data);
        EXPECT_EQ(results.size(), 1u);
        if (results.size() != 1) return false;
        EXPECT_TRUE(results[0].postProcess);
        EXPECT_TRUE(results[0].stackKept);
        return results[0].render;
    }

    static void ExpectCommitted(const Rendered& image)
    {
        // Looks at the newest video snapshot only, so the check covers the most recent commit.
        const int index = device_->LastSnapshot(TestbedDeviceSnapshotVideo);
        ASSERT_GE(index, 0);
        TestbedDeviceSnapshot shot = {};
        ASSERT_EQ(device_->Snapshot(index, &shot), S_OK);
        ASSERT_EQ(shot.width, image.width);
        ASSERT_EQ(shot.height, image.height);
        const ExpectedFrame expected = Expect(image);
        // Plane 0 must match the picture bytes and plane 1 the key plane bytes exactly.
        EXPECT_TRUE(device_->SnapshotBytes(index, 0) == expected.picture) << "picture bytes";
        EXPECT_TRUE(device_->SnapshotBytes(index, 1) == expected.key) << "key plane bytes";
        // The newest aux snapshot must exist and hold only zero bytes.
        const auto aux = device_->SnapshotBytes(device_->LastSnapshot(TestbedDeviceSnapshotAux));
        EXPECT_FALSE(aux.empty());
        EXPECT_TRUE(std::all_of(aux.begin(), aux.end(), [](BYTE b) { return b == 0; }));
    }

    static inline std::vector<std::string> initLog_;
};

TEST_F(Frames, PluginAndHostLibrariesAreOfOneVersion)
{
    EXPECT_EQ(host_->ApiVersion(), MAYA_API_VERSION_TEXT);
    EXPECT_EQ(MayaHost::LibraryApiVersion(), MAYA_API_VERSION_TEXT);
}

TEST_F(Frames, InitializeRecordsTheFunctionSetAndRegistersOneCallback)
{
    const auto callbacks = MayaHost::Callbacks();
    ASSERT_EQ(callbacks.size(), 1u);
    char add[64];
    snprintf(add, sizeof add, "addCallback %p 0", callbacks[0]);
    // The function set's construction, the callback registration and the function set's
    // destruction must be the last three lines of the suite's initialisation log.
    const std::vector<std::string> tail(initLog_.end() - 3, initLog_.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "MFnPlugin 1 \"Quorvex Co., Ltd.\" \"6.0\" \"Any\" NULL", add,
                        "~MFnPlugin 1"}));
    // The callback object lives in the plug-in file.
    HMODULE owner = nullptr;
    // FROM_ADDRESS treats the callback pointer as an address inside a module; UNCHANGED_REFCOUNT
    // means the handle needs no FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(callbacks[0]), &owner);
    EXPECT_EQ(owner, host_->plugin());
}

TEST_F(Frames, BottomUpImageIsCommittedTopDown)
{
    Rendered image(64, 48);
    ASSERT_TRUE(Render(image.data));
    ExpectCommitted(image);
    // A zero render-lock byte shows that the lock was given back after the frame.
    EXPECT_EQ(*RenderLockByte(host_->plugin()), 0);
}

TEST_F(Frames, NewSizeReopensTheDeviceAndDropsTheCachedImages)
{
    Rendered large(64, 48), small(32, 24);
    ASSERT_TRUE(Render(large.data));
    device_->ClearCallLog();
    ASSERT_TRUE(Render(small.data));
    EXPECT_TRUE(LoggedPrefix(device_->CallLog(), "Attach d0 0 d0.i0.m1"));
    ExpectCommitted(small);
    // The same size again keeps the device as it is.
    device_->ClearCallLog();
    ASSERT_TRUE(Render(small.data));
    // Without an Attach call for the same size, the device stayed configured as it was.
    EXPECT_FALSE(LoggedPrefix(device_->CallLog(), "Attach"));
    ExpectCommitted(small);
}

// Refused before any device call: another kind at offset 14, or a size the
// converter cannot take.
TEST_F(Frames, RefusedImagesTouchNoDevice)
{
    struct Case {
        int kind, width, height;
    };
    // Covers kinds 0, 2 and -1 with a valid size, then kind 1 with zero width, zero height and
    // 65535x65535.
    const Case cases[] = {{0, 64, 48}, {2, 64, 48}, {-1, 64, 48}, {1, 0, 48},
                          {1, 64, 0},  {1, 65535, 65535}};
    uint32_t pixel = 0;
    for (const Case& c : cases) {
        const MayaRenderRecord data = MakeRenderData(c.kind, c.width, c.height, &pixel);
        EXPECT_FALSE(Render(data)) << c.kind << " " << c.width << "x" << c.height;
    }
    // SetUp emptied the call log, so it must still be empty after every refused case.
    EXPECT_TRUE(device_->CallLog().empty());
}

TEST_F(Frames, FailedConversionCommitsNothingAndFreesTheLock)
{
    Rendered image(64, 48);
    ASSERT_TRUE(Render(image.data));
    // The snapshot count is taken before the failing frame so the test can show that no new
    // snapshot was added.
    const int snapshots = device_->SnapshotCount();
    device_->ClearCallLog();
    // A null pixel pointer makes the conversion fail after the video buffer has been obtained.
    const MayaRenderRecord noPixels = MakeRenderData(1, 64, 48, nullptr);
    EXPECT_FALSE(Render(noPixels));
    const auto log = device_->CallLog();
    EXPECT_TRUE(LoggedPrefix(log, "GetVideoBuffer"));
    EXPECT_FALSE(LoggedPrefix(log, "SubmitVideoBuffer"));
    EXPECT_FALSE(LoggedPrefix(log, "SubmitAuxBuffer"));
    EXPECT_EQ(device_->SnapshotCount(), snapshots);
    EXPECT_EQ(*RenderLockByte(host_->plugin()), 0);
}

TEST_F(Frames, FailedCommitStillAnswersTrue)
{
    Rendered image(64, 48);
    // Makes SubmitVideoBuffer fail; the callback must still answer true and give the lock back.
    device_->AddKnob(TestbedDeviceKnobFor(TestbedDeviceCallSubmitVideoBuffer,
                                          TestbedDeviceActionFail));
    EXPECT_TRUE(Render(image.data));
    EXPECT_TRUE(LoggedPrefix(device_->CallLog(), "SubmitVideoBuffer"));
    EXPECT_EQ(*RenderLockByte(host_->plugin()), 0);
}

TEST_F(Frames, ImageAfterDeactivationSwitchesOutputOnAgain)
{
    Rendered image(64, 48);
    ASSERT_TRUE(Render(image.data));
    host_->ActivateApp(false);
    EXPECT_EQ(device_->OutputState().running, 0);
    // Deactivation stops output and leaves no attached mode.
    EXPECT_EQ(device_->OutputState().attachedMode, -1);
    device_->ClearCallLog();
    ASSERT_TRUE(Render(image.data));
    EXPECT_TRUE(LoggedPrefix(device_->CallLog(), "Attach d0 0 d0.i0.m0"));
    EXPECT_EQ(device_->OutputState().running, 1);
    ExpectCommitted(image);
    // Reactivates the host so that tests run after this one start with output active.
    host_->ActivateApp(true);
}

}  // namespace
