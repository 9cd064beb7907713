// Device and mode selection: which device a configure opens and which of its
// modes it attaches.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hal_fixture.h"
#include "vrx/ivrx_device.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_mode.h"

namespace {

// Adds to the shared fixture a builder for one three-device world that the device-choice tests
// reuse.
class DeviceChoiceTest : public HalDeviceTest {
protected:
    // Devices 0..2: 0 has no output channel (an item of kind 1), 1 and 2 do.
    void ThreeDevices(bool identity = true, bool nullIdPointer = false)
    {
        // Every device gets this same 720x486 mode with aspect 648/720, so Configure(720, 486)
        // finds a match on whichever device is chosen, and the chosen device shows in the
        // attachment name.
        const TestbedFormatDesc mode = ModeDesc(720, 486, 648, 720);
        // The identity and nullIdPointer flags go to all three devices alike, so one case can take
        // away a way of reading ids across the whole world.
        const int d0 = world_.AddDevice(DeviceId(0), identity, nullIdPointer);
        world_.AddMode(d0, world_.AddItem(d0, 1), mode);
        for (int n = 1; n <= 2; ++n) {
            const int d = world_.AddDevice(DeviceId(n), identity, nullIdPointer);
            // Devices 1 and 2 get a kind-3 item first and then the kind-2 item that holds the
            // mode, so the output channel is item 1: every expected attachment on them reads "i1".
            world_.AddItem(d, 3);
            world_.AddMode(d, world_.AddItem(d, 2), mode);
        }
    }
};

// Each case starts from an empty world and a cleared key, then checks which device, item and mode
// the configure attaches, written "dN.iN.mN". A Board that names a device without an output
// channel, or no device at all, falls back to the first device with an output channel, d1.
TEST_F(DeviceChoiceTest, BoardSettingPicksTheDevice)
{
    const struct {
        const char* name;
        bool identity, nullIdPointer;
        int board;  // -1: no "Board" value
        const char* attached;
    } cases[] = {
        {"no Board: first with an output channel", true, false, -1, "d1.i1.m0"},
        {"Board names the second", true, false, 2, "d2.i1.m0"},
        {"Board names the first", true, false, 1, "d1.i1.m0"},
        {"Board names one without output channel", true, false, 0, "d1.i1.m0"},
        {"Board names no device", true, false, 7, "d1.i1.m0"},
        {"id from the information record", false, false, 2, "d2.i1.m0"},
        // Without either way to read an id no device matches a board.
        {"no id at all", false, true, 2, "d1.i1.m0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // EmptyWorld must run before ThreeDevices so the device indices start again at 0 and the
        // DeviceId(n) values line up with the cases.
        world_.EmptyWorld();
        ThreeDevices(c.identity, c.nullIdPointer);
        // Clears the Board of the previous case, so the -1 rows really run without a Board value.
        key_.RemoveKey();
        if (c.board >= 0) key_.SetBoard(DeviceId(c.board));
        EXPECT_EQ(Configure(720, 486), 1);
        EXPECT_EQ(Attached(), c.attached);
        // Drops the HAL so the device it holds cannot carry over into the next case;
        // HeldDeviceIsKeptWithoutEnumerating shows that a held device is kept.
        hal_.reset();
    }
}

TEST_F(DeviceChoiceTest, IdentityFailureFallsBackToTheRecord)
{
    ThreeDevices();
    key_.SetBoard(DeviceId(2));
    // With the identity call failing, device 2 is still found, as in the "id from the information
    // record" row of the table.
    world_.Knob(TestbedDeviceCallGetId, TestbedDeviceActionFail);
    EXPECT_EQ(Configure(720, 486), 1);
    EXPECT_EQ(Attached(), "d2.i1.m0");
}

TEST_F(DeviceChoiceTest, HeldDeviceIsKeptWithoutEnumerating)
{
    ThreeDevices();
    const GUID board = DeviceId(2);
    // The first select walks the devices and holds device 2.
    ASSERT_EQ(Hal()->SelectDevice(&board, 0), S_OK);
    // Clearing the log means the checks below see only the second select.
    world_.ClearCallLog();
    // Selecting the held board again makes no Next or Reset call on the device walk, so the held
    // device is reused without walking.
    EXPECT_EQ(Hal()->SelectDevice(&board, 0), S_OK);
    EXPECT_TRUE(world_.Logged("Next devices").empty());
    EXPECT_TRUE(world_.Logged("Reset devices").empty());

    // Another board walks again and keeps the held device when none matches.
    const GUID absent = DeviceId(9);
    // The held pointer is kept so that the check below can compare it after a walk that finds no
    // match.
    IVrxDevice* held = Hal()->device();
    EXPECT_EQ(Hal()->SelectDevice(&absent, 0), S_OK);
    EXPECT_FALSE(world_.Logged("Next devices").empty());
    EXPECT_EQ(Hal()->device(), held);
}

// The knob's last argument picks the device it hits, and -1 lets it hit the device walk itself.
// Each case is checked twice: once through SelectDevice with no board, and once through a
// Configure on a fresh HAL with the knob still set.
TEST_F(DeviceChoiceTest, FailuresOfTheWalk)
{
    const struct {
        const char* name;
        TestbedDeviceCall call;
        TestbedDeviceAction action;
        int device;
        HRESULT selectResult;
        const char* attached;  // after a configure, "" when it fails
    } cases[] = {
        // The first qualifying item's record cannot be read: the walk fails.
        {"device record fails", TestbedDeviceCallDeviceGetInfo, TestbedDeviceActionFail, 1,
         static_cast<HRESULT>(0x80041234), ""},
        // Only a device with an output channel has its record read.
        {"record of a device without output channel", TestbedDeviceCallDeviceGetInfo,
         TestbedDeviceActionFail, 0, S_OK, "d1.i1.m0"},
        // An item that hands out no device is passed over.
        {"GetDevice fails", TestbedDeviceCallGetDevice, TestbedDeviceActionFail, 1, S_OK, "d2.i1.m0"},
        {"GetDevice gives NULL", TestbedDeviceCallGetDevice, TestbedDeviceActionNullObject, 1, S_OK,
         "d2.i1.m0"},
        // A device whose items cannot be listed has no output channel.
        {"EnumItems fails", TestbedDeviceCallEnumItems, TestbedDeviceActionFail, 1, S_OK, "d2.i1.m0"},
        {"EnumItems gives NULL", TestbedDeviceCallEnumItems, TestbedDeviceActionNullObject, 1, S_OK,
         "d2.i1.m0"},
        {"device walk ends at once", TestbedDeviceCallNextDevice, TestbedDeviceActionFetchNothing, -1,
         E_FAIL, ""},
        {"device walk gives NULL", TestbedDeviceCallNextDevice, TestbedDeviceActionNullObject, -1,
         E_FAIL, ""},
        {"device walk fails", TestbedDeviceCallNextDevice, TestbedDeviceActionFail, -1, E_FAIL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_.EmptyWorld();
        ThreeDevices();
        // Every case fails with the same chosen code. Only the "device record fails" row expects
        // that code back from SelectDevice; the walk failures report E_FAIL instead.
        world_.Knob(c.call, c.action, static_cast<HRESULT>(0x80041234), 1, -1, c.device);
        EXPECT_EQ(Hal()->SelectDevice(nullptr, 0), c.selectResult);
        hal_.reset();
        // Rows with no expected attachment must make Configure return 0; all other rows must make
        // it return 1.
        EXPECT_EQ(Configure(720, 486), c.attached[0] ? 1 : 0);
        EXPECT_EQ(Attached(), c.attached);
        hal_.reset();
        // Knobs and the call log are cleared so that no failure carries into the next case.
        world_.ClearKnobs();
        world_.ClearCallLog();
    }
}

// The only device has just a kind-1 item, so SelectDevice returns E_FAIL, the configure returns 0,
// and nothing is attached.
TEST_F(DeviceChoiceTest, NoDeviceWithAnOutputChannel)
{
    const int d = world_.AddDevice(DeviceId(0));
    world_.AddMode(d, world_.AddItem(d, 1), ModeDesc(720, 486, 648, 720));
    EXPECT_EQ(Hal()->SelectDevice(nullptr, 0), E_FAIL);
    EXPECT_EQ(Configure(720, 486), 0);
    EXPECT_TRUE(world_.Logged("Attach").empty());
}

// Both enumerator classes fail with different codes. SelectDevice reports the code of the second
// class, so the second class is tried after the first fails.
TEST_F(DeviceChoiceTest, BothEnumeratorClassesFailing)
{
    ThreeDevices();
    world_.Knob(TestbedDeviceCallCreateEnum, TestbedDeviceActionFail, static_cast<HRESULT>(0x80041111));
    world_.Knob(TestbedDeviceCallCreateEnum2, TestbedDeviceActionFail, static_cast<HRESULT>(0x80042222));
    EXPECT_EQ(Hal()->SelectDevice(nullptr, 0), static_cast<HRESULT>(0x80042222));
    EXPECT_EQ(Configure(720, 486), 0);

    // The second class alone serves.
    world_.ClearKnobs();
    // With only the first class failing, the configure succeeds. Two CreateInstance calls are
    // logged: one for the failed first class and one for the second.
    world_.ClearCallLog();
    world_.Knob(TestbedDeviceCallCreateEnum, TestbedDeviceActionFail);
    EXPECT_EQ(Configure(720, 486), 1);
    EXPECT_EQ(world_.Logged("CreateInstance").size(), 2u);
}

// Looking for an output channel passes over an item whose record cannot be
// read; listing the channels fails at it, keeping those listed before.
TEST_F(DeviceChoiceTest, UnreadableChannelRecords)
{
    // One item is given per mode, both of kind 2, so the device has two output channels, items 0
    // and 1.
    const HRESULT failure = static_cast<HRESULT>(0x80046666);
    const int d = world_.AddDevice(DeviceId(0));
    world_.AddMode(d, world_.AddItem(d, 2), ModeDesc(720, 486, 648, 720));
    world_.AddMode(d, world_.AddItem(d, 2), ModeDesc(720, 576, 768, 720, 25, 1));
    // The record of item 0 cannot be read. SelectDevice still succeeds because item 1 qualifies,
    // but EnumChannels stops at item 0 with the failure and has listed nothing.
    world_.Knob(TestbedDeviceCallChannelGetInfo, TestbedDeviceActionFail, failure, 1, -1, d, 0);
    EXPECT_EQ(Hal()->SelectDevice(nullptr, 0), S_OK);
    EXPECT_EQ(Hal()->EnumChannels(), failure);
    EXPECT_EQ(Hal()->channelCount(), 0);
    world_.ClearKnobs();
    // Now item 1 fails instead: item 0 was listed before it, so one channel is kept.
    world_.Knob(TestbedDeviceCallChannelGetInfo, TestbedDeviceActionFail, failure, 1, -1, d, 1);
    EXPECT_EQ(Hal()->EnumChannels(), failure);
    EXPECT_EQ(Hal()->channelCount(), 1);
}

// A failing Next ends the walk over a device's items or a channel's modes like
// their end: the open goes on with what was found.
TEST_F(DeviceChoiceTest, FailingNextEndsTheWalk)
{
    // In the first case the item walk ends after item 0. The PAL mode on item 1 is never seen, and
    // the 720x576 request falls back to the NTSC mode on i0. In the second case item 0 yields no
    // modes, so the PAL mode on i1 is the only candidate.
    const struct {
        const char* name;
        TestbedDeviceCall call;
        int item, mode;  // the knob's target (-1: any)
        int width, height;
        const char* attached;
    } cases[] = {
        {"Next of the second item fails: one channel", TestbedDeviceCallNextItem, 1, -1, 720, 576,
         "d0.i0.m0"},
        {"Next of i0's first mode fails: no modes there", TestbedDeviceCallNextMode, 0, 0, 720, 486,
         "d0.i1.m0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world_.EmptyWorld();
        const int d = world_.AddDevice(DeviceId(0));
        world_.AddMode(d, world_.AddItem(d, 2), ModeDesc(720, 486, 648, 720));
        world_.AddMode(d, world_.AddItem(d, 2), ModeDesc(720, 576, 768, 720, 25, 1));
        // The knob takes the device, item and mode to hit; -1 lets it hit any of them.
        world_.Knob(c.call, TestbedDeviceActionFail, static_cast<HRESULT>(0x80046666), 1, -1, d, c.item,
                    c.mode);
        EXPECT_EQ(Configure(c.width, c.height), 1);
        EXPECT_EQ(Attached(), c.attached);
        hal_.reset();
        world_.ClearKnobs();
        world_.ClearCallLog();
    }
}

// Repeated opens list each channel once.
TEST_F(DeviceChoiceTest, ChannelListIsRebuiltOnEveryOpen)
{
    // Items 0 and 2 are kind 2 and carry a mode each, and item 1 is kind 1, so the device has two
    // output channels.
    const int d = world_.AddDevice(DeviceId(0));
    world_.AddItem(d, 2);
    world_.AddItem(d, 1);
    world_.AddItem(d, 2);
    for (int item : {0, 2}) world_.AddMode(d, item, ModeDesc(720, 486, 648, 720));
    // The first open gets its channels, then fails to attach.
    world_.Knob(TestbedDeviceCallQueryOutputControl, TestbedDeviceActionFail, E_NOINTERFACE, 1, 1);
    // The query fails only on the first open, which lists its two channels and then fails to
    // attach. The next Configure attaches. The count stays 2 after each open, even for another
    // size, so the list is rebuilt each time, never appended to.
    EXPECT_EQ(Configure(720, 486), 0);
    EXPECT_EQ(Hal()->channelCount(), 2);
    EXPECT_EQ(Configure(720, 486), 1);
    EXPECT_EQ(Hal()->channelCount(), 2);
    EXPECT_EQ(Configure(720, 576), 1);
    EXPECT_EQ(Hal()->channelCount(), 2);
}

// One row of the mode-choice table. Each inner vector becomes a kind-2 item on device 0, so
// channel n shows up as "in" in the attachment name.
struct ModeCase {
    const char* name;
    int width, height;
    std::vector<std::vector<TestbedFormatDesc>> channels;  // modes of each output channel
    DWORD sizeMask;                                         // 0xFFFFFFFF: no "Size" value
    int failFormatMode;                                     // its GetFormat fails; -1 none
    const char* attached;
};

class ModeChoiceTest : public HalDeviceTest {};

TEST_F(ModeChoiceTest, Table)
{
    const TestbedFormatDesc hd = ModeDesc(1920, 1080, 1, 1), hd50 = ModeDesc(1920, 1080, 1, 1, 25, 1);
    const TestbedFormatDesc hd720 = ModeDesc(1280, 720, 1, 1, 60000, 1001, 2);
    const TestbedFormatDesc hd1440 = ModeDesc(1440, 1080, 1920, 1440);
    const TestbedFormatDesc ntsc = ModeDesc(720, 486, 648, 720), ntsc480 = ModeDesc(720, 480, 648, 720);
    const TestbedFormatDesc pal = ModeDesc(720, 576, 768, 720, 25, 1);
    const TestbedFormatDesc wide486 = ModeDesc(864, 486, 1, 1);
    const DWORD any = 0xFFFFFFFF;
    // These rows fix the ranking. An identical size wins over anything. Otherwise the smallest
    // mode that fits wins, and 1440x1080 never counts as a fit. With no fit, the largest other
    // mode wins. Equal candidates keep the earlier one. With 0x01 the Size mask admits only modes
    // up to 720 wide, so 1920x1080 is dropped and PAL is the largest other mode. With 0x08 no mode
    // passes, the masks are ignored, and hd720 wins.
    const ModeCase cases[] = {
        {"identical beats an earlier fit", 1280, 720, {{hd, hd720}}, any, -1, "d0.i0.m1"},
        {"486 lines take a 480-line mode listed first", 720, 486, {{ntsc480, ntsc}}, any, -1, "d0.i0.m0"},
        {"first of two identical sizes", 1920, 1080, {{hd, hd50}}, any, -1, "d0.i0.m0"},
        {"smallest fit", 640, 480, {{hd, hd720, ntsc}}, any, -1, "d0.i0.m2"},
        {"1440x1080 is no fit", 640, 480, {{hd1440, hd}}, any, -1, "d0.i0.m1"},
        {"1440x1080 alone is the other", 640, 480, {{hd1440}}, any, -1, "d0.i0.m0"},
        {"largest other", 1920, 1080, {{ntsc, pal}}, any, -1, "d0.i0.m1"},
        // Wider but lower never replaces the kept one: the earlier stays.
        {"tie of other candidates", 1920, 1080, {{pal, wide486}}, any, -1, "d0.i0.m0"},
        {"same size in two channels", 640, 480, {{pal}, {pal}}, any, -1, "d0.i0.m0"},
        {"identical in the second channel", 720, 576, {{hd}, {pal}}, any, -1, "d0.i1.m0"},
        // Masks that admit nothing are not applied.
        {"masks reject all", 1280, 720, {{hd, hd720}}, 0x08, -1, "d0.i0.m1"},
        {"identical rejected by the masks", 1920, 1080, {{hd, ntsc, pal}}, 0x01, -1, "d0.i0.m2"},
        {"mode with unreadable format skipped", 720, 486, {{ntsc, pal}}, any, 0, "d0.i0.m1"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        world_.EmptyWorld();
        const int d = world_.AddDevice(DeviceId(0));
        for (const auto& modes : c.channels) {
            const int item = world_.AddItem(d, 2);
            for (const TestbedFormatDesc& mode : modes) world_.AddMode(d, item, mode);
        }
        // Clears the Size mask of the previous case, so rows with "any" run without one.
        key_.RemoveKey();
        if (c.sizeMask != any) key_.SetMask("Size", c.sizeMask);
        // The failing GetFormat is aimed at device 0, item 0, at the row's mode index.
        if (c.failFormatMode >= 0)
            world_.Knob(TestbedDeviceCallGetFormat, TestbedDeviceActionFail, E_FAIL, 1, -1, 0, 0,
                        c.failFormatMode);
        EXPECT_EQ(Configure(c.width, c.height), 1);
        EXPECT_EQ(Attached(), c.attached);
        hal_.reset();
        world_.ClearKnobs();
        world_.ClearCallLog();
    }
}

// The second pass asks the channel for its modes again; each pass frees what it took.
TEST_F(ModeChoiceTest, TwoPassesAndTheirFailures)
{
    OneChannelDevice(0, {ModeDesc(720, 486, 648, 720), ModeDesc(720, 576, 768, 720, 25, 1)});
    // Two EnumModes calls are logged, one for each pass, but only one Reset of the mode walk.
    EXPECT_EQ(Configure(720, 576), 1);
    EXPECT_EQ(world_.Logged("EnumModes").size(), 2u);
    EXPECT_EQ(world_.Logged("Reset d0.i0.modes").size(), 1u);
    hal_.reset();

    // Failing values 1 and 2 make the first or the second EnumModes call fail. Either way the
    // configure returns 0 and no mode format is kept.
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        world_.Knob(TestbedDeviceCallEnumModes, TestbedDeviceActionFail,
                    static_cast<HRESULT>(0x80045555), failing, 1);
        EXPECT_EQ(Configure(720, 576), 0);
        EXPECT_EQ(Hal()->modeFormat(), nullptr);
        hal_.reset();
        world_.ClearKnobs();
    }

    // Every format unreadable: no candidate.
    world_.Knob(TestbedDeviceCallGetFormat, TestbedDeviceActionNullObject);
    // Every GetFormat now hands back a null object, so no mode is a candidate and nothing is
    // attached.
    EXPECT_EQ(Configure(720, 576), 0);
    EXPECT_EQ(Hal()->attachedMode(), nullptr);
    hal_.reset();
    world_.ClearKnobs();

    // Without a candidate the mode attached before stays.
    ASSERT_EQ(Configure(720, 576), 1);
    // A clean configure has attached PAL. The pointers are saved so that the failed SelectFormat
    // below can be shown to leave both the mode and its format in place.
    IVrxMode* mode = Hal()->attachedMode();
    IVrxFormat* format = Hal()->modeFormat();
    world_.Knob(TestbedDeviceCallGetFormat, TestbedDeviceActionFail);
    EXPECT_EQ(Hal()->SelectFormat(720, 486, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(Hal()->attachedMode(), mode);
    EXPECT_EQ(Hal()->modeFormat(), format);
}

}  // namespace
