// The output control: frames and auxiliary buffers of the attached mode, the
// call log with its arguments, snapshots at every submit, the control's
// lifetime, and a committed frame saved as a picture and read back.
#include <algorithm>
#include <cstring>

#include "device_test_support.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_image.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_WINDOWS_UTF8
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

// Fixture holding device 0 of the default world and its output control for each test.
class OutputTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // The base fixture sets up the world before device 0 is fetched.
        DeviceTest::SetUp();
        device0_ = DeviceAt(0);
        ASSERT_NE(device0_, nullptr);
        control_ = ControlOf(device0_);
        ASSERT_NE(control_, nullptr);
    }
    void TearDown() override
    {
        // Null checks cover a SetUp that stopped at a failed assertion, and tests that release
        // `control_` themselves and null it.
        if (control_) control_->Release();
        if (device0_) device0_->Release();
        DeviceTest::TearDown();
    }

    // Attaches mode m of the default world's only item.
    void AttachMode(int m)
    {
        IVrxMode* mode = ModeAt(device0_, 0, m);
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(CallSlot<HRESULT>(control_, kAttach, 0ul, mode, 0ul), S_OK);
        mode->Release();
    }

    // Returns null, with a recorded failure, if the video buffer is refused.
    IVrxImage* GetFrame()
    {
        IVrxImage* frame = nullptr;
        EXPECT_EQ(CallSlot<HRESULT>(control_, kGetVideoBuffer, &frame, 0ul, 0ul), S_OK);
        return frame;
    }

    IVrxDevice* device0_ = nullptr;
    IVrxOutputControl* control_ = nullptr;
};

// Checks that each whole `size`-byte word of `data` equals `word`; trailing bytes shorter than a
// word are not checked, so with bytes 10 and size 4 only offsets 0 and 4 are compared, and zero
// bytes returns true.
bool AllWords(const BYTE* data, size_t bytes, const void* word, size_t size)
{
    for (size_t i = 0; i + size <= bytes; i += size)
        if (memcmp(data + i, word, size) != 0) return false;
    return true;
}

// Each frame has the attached mode's size and aspect, in YUY2, with the
// world's key plane, pitch, rectangle and fill patterns.
TEST_F(OutputTest, FramesHaveTheAttachedModesSizeAspectAndTheWorldsLayout)
{
    // Each case starts from the world's current frame settings and changes only the layout fields.
    TestbedDeviceFrames frames = device_.Frames();
    IVrxImage* none = reinterpret_cast<IVrxImage*>(1);
    // Before any mode is attached, the buffer is refused and the out pointer is cleared from the
    // marker.
    EXPECT_EQ(control_->GetVideoBuffer(&none, 0, 0), E_UNEXPECTED);  // no mode attached
    EXPECT_EQ(none, nullptr);

    const struct {
        int mode;
        int width, height, aspectX, aspectY;
        bool key;
        int extraPitch;
        bool chooseRect;
        RECT rect;
    } cases[] = {
        {0, 720, 486, 648, 720, true, 0, false, {0, 0, 720, 486}},
        {1, 720, 576, 768, 720, false, 64, true, {8, 2, 712, 574}},
        {3, 1920, 1080, 1, 1, true, 12, false, {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases) {
        frames.withKeyPlane = c.key;
        frames.extraPitch = c.extraPitch;
        frames.chooseRect = c.chooseRect;
        frames.rect = c.rect;
        frames.pictureFill = 0x12345678;
        frames.keyFill = 0xBEEF;
        device_.SetFrames(frames);
        AttachMode(c.mode);
        IVrxImage* frame = GetFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetWidth(), c.width);
        EXPECT_EQ(frame->GetHeight(), c.height);
        EXPECT_EQ(frame->GetFourCC(), kYuy2);
        EXPECT_EQ(frame->GetBitCount(), 16);
        int aspect[2] = {};
        frame->GetAspect(aspect);
        EXPECT_EQ(aspect[0], c.aspectX);
        EXPECT_EQ(aspect[1], c.aspectY);
        // Pitch is two bytes per YUY2 pixel plus the extra pitch: for mode 1, 720 * 2 + 64 = 1504.
        EXPECT_EQ(frame->GetPitch(), c.width * 2 + c.extraPitch);
        RECT rect = {};
        frame->GetRect(&rect);
        EXPECT_TRUE(EqualRect(&rect, &c.rect)) << c.mode;
        const DWORD fill = 0x12345678;
        const WORD keyFill = 0xBEEF;
        // The picture is checked as 4-byte words and the key plane as 2-byte words over the same
        // byte count, so the key plane is expected to be as large as the picture data.
        EXPECT_TRUE(AllWords(frame->GetData(), frame->GetDataSize(), &fill, 4));
        EXPECT_EQ(frame->GetKeyData() != nullptr, c.key);
        if (c.key) {
            EXPECT_TRUE(AllWords(frame->GetKeyData(), frame->GetDataSize(), &keyFill, 2));
        }
        frame->Release();
    }
}

// Any size of auxiliary buffer, filled with the pattern.
TEST_F(OutputTest, AuxiliaryBuffersHaveTheWorldsSizeAndPattern)
{
    TestbedDeviceFrames frames = device_.Frames();
    // Sizes include 1 and 2002, which are not multiples of 4, so no word size is assumed.
    for (DWORD size : {2002u, 1u, 4096u}) {
        frames.auxSize = size;
        frames.auxFill = 0x3C;
        device_.SetFrames(frames);
        IVrxBuffer* aux = nullptr;
        ASSERT_EQ(CallSlot<HRESULT>(control_, kGetAuxBuffer, &aux, 0ul, 0ul), S_OK);
        ASSERT_NE(aux, nullptr);
        EXPECT_EQ(aux->GetSize(), size);
        const BYTE fill = 0x3C;
        EXPECT_TRUE(AllWords(aux->GetData(), aux->GetSize(), &fill, 1));
        aux->Release();
    }
}

// A whole frame as the HAL makes it: the log has every call with its
// arguments, and each submit a snapshot of what was written.
TEST_F(OutputTest, CommitIsLoggedAndSnapshotted)
{
    // The log is cleared first; the enumeration calls AttachMode makes while reaching mode 2
    // through ModeAt are therefore the first entries, ahead of Attach.
    device_.ClearCallLog();
    AttachMode(2);
    EXPECT_EQ(CallSlot<HRESULT>(control_, kRun, 1), S_OK);
    IVrxImage* frame = GetFrame();
    ASSERT_NE(frame, nullptr);
    IVrxBuffer* aux = nullptr;
    ASSERT_EQ(CallSlot<HRESULT>(control_, kGetAuxBuffer, &aux, 0ul, 0ul), S_OK);
    // A recognisable picture and key: each byte its offset's low bits.
    BYTE* data = frame->GetData();
    BYTE* key = frame->GetKeyData();
    ASSERT_NE(key, nullptr);
    const DWORD bytes = frame->GetDataSize();
    for (DWORD i = 0; i < bytes; ++i) {
        // Bytes wrap to their low 8 bits: at i = 40, data gets 280, which is 24, and key gets 520,
        // which is 8.
        data[i] = static_cast<BYTE>(i * 7);
        key[i] = static_cast<BYTE>(i * 13);
    }
    memset(aux->GetData(), 0, aux->GetSize());
    EXPECT_EQ(CallSlot<HRESULT>(control_, kSubmitVideoBuffer, 0ul), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(control_, kSubmitAuxBuffer, 0ul), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(control_, kUpdate, 0ul, 0ul), S_OK);
    // Nothing handed out: nothing to submit.
    EXPECT_EQ(control_->SubmitVideoBuffer(0), E_UNEXPECTED);
    EXPECT_EQ(control_->SubmitAuxBuffer(0), E_UNEXPECTED);
    EXPECT_EQ(CallSlot<HRESULT>(control_, kSetHold, 1), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(control_, kRun, 0), S_OK);
    EXPECT_EQ(CallSlot<HRESULT>(control_, kDetach, 0ul), S_OK);

    const std::vector<std::string> expected = {
        "EnumItems d0 2", "Next d0.items 1", "Next d0.items 1", "EnumModes d0.i0",
        "Next d0.i0.modes 1", "Next d0.i0.modes 1", "Next d0.i0.modes 1", "Next d0.i0.modes 1",
        "Next d0.i0.modes 1", "Attach d0 0 d0.i0.m2 0", "Run d0 1", "GetVideoBuffer d0 0 0",
        "GetAuxBuffer d0 0 0", "SubmitVideoBuffer d0 0", "SubmitAuxBuffer d0 0", "Update d0 0 0",
        "SubmitVideoBuffer d0 0", "SubmitAuxBuffer d0 0", "SetHold d0 1", "Run d0 0", "Detach d0 0"};
    EXPECT_EQ(device_.CallLog(), expected);

    // Only the two successful submits made snapshots; the refused ones made none.
    ASSERT_EQ(device_.SnapshotCount(), 2);
    TestbedDeviceSnapshot video = {}, auxShot = {};
    ASSERT_EQ(device_.Snapshot(0, &video), S_OK);
    ASSERT_EQ(device_.Snapshot(1, &auxShot), S_OK);
    EXPECT_EQ(device_.LastSnapshot(TestbedDeviceSnapshotVideo), 0);
    EXPECT_EQ(device_.LastSnapshot(TestbedDeviceSnapshotAux), 1);
    EXPECT_EQ(video.kind, TestbedDeviceSnapshotVideo);
    EXPECT_EQ(video.item, 0);
    EXPECT_EQ(video.mode, 2);
    EXPECT_EQ(video.width, 1280);
    EXPECT_EQ(video.height, 720);
    // Mode 2 is 1280 by 720, and with no extra pitch the pitch is 1280 * 2 = 2560.
    EXPECT_EQ(video.pitch, 2560);
    EXPECT_EQ(video.fourcc, kYuy2);
    EXPECT_EQ(video.dataSize, bytes);
    EXPECT_EQ(video.keySize, bytes);
    // A snapshot's log index is the position, counting from 0, of the submit that made it in the
    // call log: entry 13 is the first SubmitVideoBuffer, and 14 is SubmitAuxBuffer.
    EXPECT_EQ(video.logIndex, 13);
    EXPECT_EQ(auxShot.kind, TestbedDeviceSnapshotAux);
    EXPECT_EQ(auxShot.dataSize, aux->GetSize());
    EXPECT_EQ(auxShot.logIndex, 14);
    EXPECT_EQ(device_.SnapshotBytes(0), std::vector<BYTE>(data, data + bytes));
    // Second argument 1 selects the key plane; an aux snapshot has none, so it is empty.
    EXPECT_EQ(device_.SnapshotBytes(0, 1), std::vector<BYTE>(key, key + bytes));
    EXPECT_EQ(device_.SnapshotBytes(1), std::vector<BYTE>(aux->GetSize(), 0));
    EXPECT_TRUE(device_.SnapshotBytes(1, 1).empty());
    // Only indices 0 and 1 exist, so index 2 is refused.
    EXPECT_EQ(device_.Snapshot(2, &video), E_INVALIDARG);
    // Later writes by the caller do not change what was submitted.
    data[0] ^= 0xFF;
    // The snapshot keeps its own copy: after the flip, its first byte equals the flipped byte
    // flipped back.
    EXPECT_EQ(device_.SnapshotBytes(0)[0], static_cast<BYTE>(data[0] ^ 0xFF));
    aux->Release();
    frame->Release();
}

// One control per device while any reference lives; when the last goes, the
// mode is detached and what was handed out dropped.
TEST_F(OutputTest, ControlIsSharedWhileReferencedAndForgetsWhenGone)
{
    AttachMode(1);
    control_->Run(1);
    control_->SetHold(1);
    IVrxImage* frame = GetFrame();
    IVrxOutputControl* again = ControlOf(device0_);
    // A second request while the first is referenced returns the same control, and the state
    // counts two references.
    EXPECT_EQ(again, control_);
    TestbedDeviceOutputState state = device_.OutputState();
    EXPECT_EQ(state.controls, 2);
    EXPECT_EQ(state.running, 1);
    EXPECT_EQ(state.hold, 1);
    EXPECT_EQ(state.attachedItem, 0);
    EXPECT_EQ(state.attachedMode, 1);
    EXPECT_EQ(state.videoOut, 1);
    EXPECT_EQ(state.auxOut, 0);
    again->Release();
    control_->Release();
    control_ = nullptr;
    // When the last reference goes, the mode the control held is let go, leaving no live mode
    // objects.
    EXPECT_EQ(device_.LiveObjects(TestbedDeviceKindMode), 0);
    state = device_.OutputState();
    EXPECT_EQ(state.controls, 0);
    EXPECT_EQ(state.attachedMode, -1);
    frame->Release();  // the caller's own reference outlives the control

    // A new control starts with nothing running and nothing attached.
    control_ = ControlOf(device0_);
    state = device_.OutputState();
    EXPECT_EQ(state.controls, 1);
    EXPECT_EQ(state.running, 0);
    EXPECT_EQ(state.attachedMode, -1);
}

// Attach takes only a mode of this device.
TEST_F(OutputTest, AttachRefusesNullAndForeignModes)
{
    EXPECT_EQ(control_->Attach(0, nullptr, 0), E_POINTER);
    device_.AddDevice(GUID{3, 0, 0, {}});
    device_.AddItem(1, 2);
    device_.AddMode(1, 0, TestbedFormat(640, 480, kYuy2, 16));
    IVrxDevice* other = DeviceAt(1);
    ASSERT_NE(other, nullptr);
    IVrxMode* otherMode = ModeAt(other, 0, 0);
    ASSERT_NE(otherMode, nullptr);
    // A mode of another device is refused, and nothing becomes attached.
    EXPECT_EQ(control_->Attach(0, otherMode, 0), E_INVALIDARG);
    EXPECT_EQ(device_.OutputState().attachedMode, -1);
    otherMode->Release();
    other->Release();
    const std::vector<std::string> log = device_.CallLog();
    // Refused calls are logged too, a null mode as NULL and a foreign mode by its device, item and
    // mode path.
    EXPECT_NE(std::find(log.begin(), log.end(), "Attach d0 0 NULL 0"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Attach d0 0 d1.i0.m0 0"), log.end());
}

// Four colours at SD and at HD width, written, saved and read back: the
// picture has the frame's size and each colour through its width's matrix.
TEST_F(OutputTest, CommittedFrameSavedAsPngReadsBack)
{
    // A YUV colour and the RGB expected from it under the BT.601 and BT.709 matrices.
    struct Colour {
        BYTE y, cb, cr;
        BYTE bt601[3];
        BYTE bt709[3];
    };
    const Colour colours[] = {
        {16, 128, 128, {0, 0, 0}, {0, 0, 0}},
        {235, 128, 128, {255, 255, 255}, {255, 255, 255}},
        {81, 90, 240, {255, 0, 0}, {255, 24, 0}},      // BT.601 red
        {63, 102, 240, {233, 0, 2}, {255, 0, 0}},      // BT.709 red
    };
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // Mode 0 is 720 wide and mode 3 1920 wide; the expected colours below use BT.709 above a width
    // of 720 and BT.601 otherwise.
    for (int mode : {0, 3}) {
        AttachMode(mode);
        IVrxImage* frame = GetFrame();
        ASSERT_NE(frame, nullptr);
        const int width = frame->GetWidth(), height = frame->GetHeight(), pitch = frame->GetPitch();
        // Four vertical bands, one per colour.
        for (int row = 0; row < height; ++row) {
            BYTE* line = frame->GetData() + row * pitch;
            for (int x = 0; x < width; x += 2) {
                // Band is x * 4 / width: at width 720, x = 180 gives band 1 and x = 718 gives band
                // 3.
                const Colour& c = colours[x * 4 / width];
                // A YUY2 pair is two pixels in four bytes, Y0 Cb Y1 Cr, so pixel x starts at byte
                // x * 2.
                BYTE* pair = line + x * 2;
                pair[0] = pair[2] = c.y;
                pair[1] = c.cb;
                pair[3] = c.cr;
            }
        }
        ASSERT_EQ(control_->SubmitVideoBuffer(0), S_OK);
        frame->Release();
        const std::string path = std::string(folder) + "device_frame_" + std::to_string(mode) + ".png";
        // Without an argument, LastSnapshot gives the newest snapshot, here the frame just
        // submitted.
        ASSERT_EQ(device_.SavePng(device_.LastSnapshot(), path.c_str()), S_OK);

        int w = 0, h = 0, channels = 0;
        // Asking for 3 channels makes stb_image return packed RGB whatever the file holds.
        unsigned char* rgb = stbi_load(path.c_str(), &w, &h, &channels, 3);
        ASSERT_NE(rgb, nullptr);
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
        for (int band = 0; band < 4; ++band) {
            const BYTE* want = width > 720 ? colours[band].bt709 : colours[band].bt601;
            // Each band is sampled at its centre on the middle row: at width 1920, band 2 gives x
            // = 960 + 240 = 1200.
            const int x = band * width / 4 + width / 8;
            const unsigned char* got = rgb + (static_cast<size_t>(h / 2) * w + x) * 3;
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(got[ch], want[ch], 2) << "width " << width << " band " << band;
        }
        stbi_image_free(rgb);
        DeleteFileA(path.c_str());
    }
    // Aux snapshots and unknown indices are no picture.
    EXPECT_EQ(device_.SavePng(99, "x.png"), E_INVALIDARG);
}

}  // namespace
