// The world the device shows, read back through the interfaces by slot
// number: the default one, a scripted one, one from a world file.
#include <cstdio>

#include "device_test_support.h"

namespace {

// Equality is field by field, so EXPECT_EQ can compare whole vectors of seen modes, in order,
// against an expected list.
struct ModeSeen {
    int width, height, aspectX, aspectY, rateNum, rateDen, scanType;
    bool operator==(const ModeSeen& o) const
    {
        return width == o.width && height == o.height && aspectX == o.aspectX &&
               aspectY == o.aspectY && rateNum == o.rateNum && rateDen == o.rateDen &&
               scanType == o.scanType;
    }
};

// gtest finds this overload for ModeSeen, so a failing comparison prints each mode as, for
// example, "720x486 648/720 30000/1001 scan 1" instead of raw bytes.
void PrintTo(const ModeSeen& m, std::ostream* os)
{
    *os << m.width << "x" << m.height << " " << m.aspectX << "/" << m.aspectY << " " << m.rateNum
        << "/" << m.rateDen << " scan " << m.scanType;
}

struct ItemSeen {
    DWORD kind;
    std::vector<ModeSeen> modes;
};

// The record id and the identity id are kept apart because a scripted world can take away either
// one on its own.
struct DeviceSeen {
    std::string infoId;      // from the record, "NULL" when its pointer is
    std::string identityId;  // from IVrxIdentity, "none" without it
    std::vector<ItemSeen> items;
};

ModeSeen ReadMode(IVrxMode* mode)
{
    // Zeroed so that a mode whose format cannot be fetched comes back as all zeros after the
    // failed expectation.
    ModeSeen seen = {};
    IVrxFormat* format = nullptr;
    EXPECT_EQ(CallSlot<HRESULT>(mode, kGetFormat, &format), S_OK);
    // Leaves early because every format call below would go through a null pointer.
    if (!format) return seen;
    SIZE size = {};
    format->GetSize(&size);
    int aspect[2] = {};
    // GetAspect fills two ints, x then y: for example 648 and 720 for the first default mode.
    format->GetAspect(aspect);
    Rational rate = {};
    format->GetRate(&rate);
    seen = ModeSeen{size.cx, size.cy, aspect[0], aspect[1], rate.num, rate.den, format->GetScanType()};
    // A real format of the core engine: it clones.
    IVrxFormat* clone = nullptr;
    EXPECT_EQ(format->Clone(&clone), S_OK);
    if (clone) clone->Release();
    // The reference from GetFormat is released only after Clone has been checked on it.
    format->Release();
    return seen;
}

// Everything the device enumerator leads to, read by slot number.
std::vector<DeviceSeen> ReadWorld(IVrxEnum* devices)
{
    std::vector<DeviceSeen> world;
    // The walk starts wherever the enumerator stands. A fresh enumerator from CreateDevices is at
    // its first device, as the enumerator test below checks.
    std::vector<IVrxDevice*> items = WalkAll<IVrxDevice>(devices);
    for (IVrxDevice* item : items) {
        DeviceSeen seen;
        VrxInfo info = {};
        EXPECT_EQ(CallSlot<HRESULT>(item, kGetInfo, &info), S_OK);
        // The record carries a pointer to its id. A device added with that pointer null is shown
        // as "NULL" and is not dereferenced.
        seen.infoId = info.id ? GuidText(*info.id) : "NULL";
        IVrxIdentity* identity = nullptr;
        seen.identityId = "none";
        // Only devices that were added with an identity answer this query. The others keep "none".
        if (SUCCEEDED(item->QueryInterface(IID_IVrxIdentity, reinterpret_cast<void**>(&identity)))) {
            GUID id = {};
            EXPECT_EQ(CallSlot<HRESULT>(identity, kGetId, &id), S_OK);
            seen.identityId = GuidText(id);
            identity->Release();
        }
        // Channels come from the device that GetDevice hands out, not from the enumerator item.
        // The channels, their enumerator and that device are released at the end of each pass.
        IVrxDevice* device = nullptr;
        EXPECT_EQ(CallSlot<HRESULT>(item, kGetDevice, &device), S_OK);
        IVrxEnum* channels = nullptr;
        EXPECT_EQ(CallSlot<HRESULT>(device, kEnumItems, 2ul, &channels), S_OK);
        std::vector<IVrxChannel*> all = WalkAll<IVrxChannel>(channels);
        for (IVrxChannel* channel : all) {
            ItemSeen itemSeen = {};
            VrxInfo channelInfo = {};
            EXPECT_EQ(CallSlot<HRESULT>(channel, kGetInfo, &channelInfo), S_OK);
            // The kind is kept as read, so a non-output item (kind 1 in the scripted world) comes
            // back unchanged.
            itemSeen.kind = channelInfo.kind;
            IVrxEnum* modes = nullptr;
            EXPECT_EQ(CallSlot<HRESULT>(channel, kEnumModes, &modes), S_OK);
            std::vector<IVrxMode*> modeList = WalkAll<IVrxMode>(modes);
            // Modes are read in enumerator order, so each expected list must follow the order in
            // which the world added them.
            for (IVrxMode* mode : modeList) itemSeen.modes.push_back(ReadMode(mode));
            ReleaseAll(modeList);
            modes->Release();
            seen.items.push_back(itemSeen);
        }
        ReleaseAll(all);
        channels->Release();
        device->Release();
        world.push_back(seen);
    }
    ReleaseAll(items);
    return world;
}

using WorldTest = DeviceTest;

// The world that SetUp's DefaultWorld gives: one device whose record id and identity id are both
// kTestbedDeviceDefaultId, and one output channel with four modes.
TEST_F(WorldTest, DefaultWorldIsOneDeviceWithOneOutputChannelOfCommonModes)
{
    IVrxEnum* devices = CreateDevices();
    ASSERT_NE(devices, nullptr);
    const std::vector<DeviceSeen> world = ReadWorld(devices);
    devices->Release();
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0].infoId, GuidText(kTestbedDeviceDefaultId));
    EXPECT_EQ(world[0].identityId, GuidText(kTestbedDeviceDefaultId));
    ASSERT_EQ(world[0].items.size(), 1u);
    EXPECT_EQ(world[0].items[0].kind, kVrxItemOutputChannel);
    // Fields follow ModeSeen: width, height, aspectX, aspectY, rateNum, rateDen, scanType. For
    // example, 720x486 at 30000/1001 with aspect 648/720.
    const std::vector<ModeSeen> expected = {{720, 486, 648, 720, 30000, 1001, 1},
                                            {720, 576, 768, 720, 25, 1, 1},
                                            {1280, 720, 1, 1, 60000, 1001, 2},
                                            {1920, 1080, 1, 1, 30000, 1001, 1}};
    EXPECT_EQ(world[0].items[0].modes, expected);
}

TEST_F(WorldTest, ScriptedWorldReadsBackInItsOrder)
{
    const GUID idA = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
    const GUID idB = {0xAAAAAAAA, 0xBBBB, 0xCCCC, {8, 7, 6, 5, 4, 3, 2, 1}};
    // EmptyWorld drops the default device, so the indices that AddDevice returns start again at 0.
    device_.EmptyWorld();
    ASSERT_EQ(device_.AddDevice(idA, false), 0);  // no IVrxIdentity
    ASSERT_EQ(device_.AddItem(0, 1), 0);          // an item that is no output channel
    ASSERT_EQ(device_.AddDevice(idB, true, true), 1);  // the record's id pointer NULL
    // AddItem returns the item's index within its device. Device 1 gets items 0 and 1, and item 0
    // is left without modes.
    ASSERT_EQ(device_.AddItem(1, 2), 0);
    ASSERT_EQ(device_.AddItem(1, 2), 1);
    // Any size, aspect 0/0 and 9/10, rate 0/0, both scan types, in a fixed order.
    const ModeSeen modes[] = {{1440, 1080, 0, 0, 0, 0, 1}, {720, 486, 9, 10, 30000, 1001, 2},
                              {33, 7, 1, 1, 24, 1, 2}};
    // Each mode starts from TestbedFormat and then takes its aspect, rate and scan from the table.
    // The read-back can then be compared with the same table.
    for (const ModeSeen& m : modes) {
        TestbedFormatDesc desc = TestbedFormat(m.width, m.height, kYuy2, 16);
        desc.aspectX = m.aspectX;
        desc.aspectY = m.aspectY;
        desc.rateNum = m.rateNum;
        desc.rateDen = m.rateDen;
        desc.scanType = m.scanType;
        ASSERT_GE(device_.AddMode(1, 1, desc), 0);
    }
    // Indices out of range are refused with -1: there is no device 5, and device 1 has no item 7.
    EXPECT_EQ(device_.AddItem(5, 2), -1);
    EXPECT_EQ(device_.AddMode(1, 7, TestbedFormat(1, 1, kYuy2, 16)), -1);

    IVrxEnum* devices = CreateDevices();
    ASSERT_NE(devices, nullptr);
    const std::vector<DeviceSeen> world = ReadWorld(devices);
    devices->Release();
    ASSERT_EQ(world.size(), 2u);
    EXPECT_EQ(world[0].infoId, GuidText(idA));
    EXPECT_EQ(world[0].identityId, "none");
    ASSERT_EQ(world[0].items.size(), 1u);
    EXPECT_EQ(world[0].items[0].kind, 1u);
    EXPECT_EQ(world[1].infoId, "NULL");
    EXPECT_EQ(world[1].identityId, GuidText(idB));
    ASSERT_EQ(world[1].items.size(), 2u);
    EXPECT_TRUE(world[1].items[0].modes.empty());
    EXPECT_EQ(world[1].items[1].modes, std::vector<ModeSeen>(std::begin(modes), std::end(modes)));
}

// Every enumerator starts at its first item, ends with S_FALSE and nothing
// fetched, and Reset goes back; Next hands out several at once.
TEST_F(WorldTest, EnumeratorsStartAtTheFirstItemAndReset)
{
    // The default world already holds one device, so this gives two.
    device_.AddDevice(GUID{2, 0, 0, {}});
    IVrxEnum* first = CreateDevices(CLSID_VrxDeviceEnum);
    // This is the second enumerator class. It is created after nothing has moved it, and its first
    // Next must still succeed after the first enumerator has advanced.
    IVrxEnum* second = CreateDevices(CLSID_VrxDeviceEnum2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Fetched f = NextBySlot(first);
    ASSERT_EQ(f.hr, S_OK);
    EXPECT_EQ(f.fetched, 1u);
    f.item->Release();
    f = NextBySlot(second);  // a fresh enumerator is not moved by another
    ASSERT_EQ(f.hr, S_OK);
    f.item->Release();

    void* items[3] = {};
    ULONG fetched = 0;
    // Three are asked for when only one is left. The result is S_FALSE with one fetched, and the
    // slot after it stays null.
    EXPECT_EQ(CallSlot<HRESULT>(first, kNext, 3ul, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);  // the second of two devices
    ASSERT_NE(items[0], nullptr);
    EXPECT_EQ(items[1], nullptr);
    static_cast<IUnknown*>(items[0])->Release();
    f = NextBySlot(first);
    EXPECT_EQ(f.hr, S_FALSE);
    EXPECT_EQ(f.item, nullptr);
    EXPECT_EQ(f.fetched, 0u);

    // After Reset, a full walk yields both devices again.
    EXPECT_EQ(CallSlot<HRESULT>(first, kReset), S_OK);
    std::vector<IVrxDevice*> again = WalkAll<IVrxDevice>(first);
    EXPECT_EQ(again.size(), 2u);
    ReleaseAll(again);
    first->Release();
    second->Release();
}

TEST_F(WorldTest, WorldFileSetsUpDevicesModesFramesAndKnobs)
{
    char path[MAX_PATH];
    // The same temp path is written with a bad world later and then deleted, so the missing-file
    // case is tested last.
    GetTempPathA(MAX_PATH, path);
    strcat(path, "device_world_test.txt");
    FILE* file = fopen(path, "w");
    ASSERT_NE(file, nullptr);
    fputs("# two devices\n"
          "device {00000001-0002-0003-0405-060708090A0B} noidentity\n"
          "item 3\n"
          "device {0000000A-0002-0003-0405-060708090A0B} nullid\n"
          "item 2\n"
          "mode 720x486 9/10 0/0 progressive\n"
          "mode 1920x1080 1/1 25/1 interlaced rect=0,4,1920,1076\n"
          "frames key=0 extrapitch=64 aux=1001 auxfill=0x11\n"
          "knob GetFormat Fail status=0x80004001 device=1 mode=1 count=-1\n",
          file);
    fclose(file);
    int badLine = -1;
    ASSERT_EQ(device_.LoadWorld(path, &badLine), S_OK);
    // A load that succeeds reports 0 as the bad line.
    EXPECT_EQ(badLine, 0);
    const TestbedDeviceFrames frames = device_.Frames();
    EXPECT_EQ(frames.withKeyPlane, 0);
    EXPECT_EQ(frames.extraPitch, 64);
    EXPECT_EQ(frames.auxSize, 1001u);
    EXPECT_EQ(frames.auxFill, 0x11);

    // Device 1 is the file's second device, the one with item 2 and both modes.
    IVrxDevice* device = DeviceAt(1);
    ASSERT_NE(device, nullptr);
    IVrxMode* ntsc = ModeAt(device, 0, 0);
    IVrxMode* hd = ModeAt(device, 0, 1);
    ASSERT_NE(ntsc, nullptr);
    ASSERT_NE(hd, nullptr);
    // A mode written "progressive" reads back with scan type 2, and the rate 0/0 stays as written.
    EXPECT_EQ(ReadMode(ntsc), (ModeSeen{720, 486, 9, 10, 0, 0, 2}));
    // Seeded with a non-null value to show that the failing GetFormat clears its out pointer.
    IVrxFormat* format = reinterpret_cast<IVrxFormat*>(1);
    EXPECT_EQ(hd->GetFormat(&format), static_cast<HRESULT>(0x80004001));  // the file's knob
    EXPECT_EQ(format, nullptr);
    ntsc->Release();
    hd->Release();
    device->Release();

    // The line of the first directive not understood.
    file = fopen(path, "w");
    // Lines count from 1 and include the blank one. The unknown scan word on the third line
    // therefore gives a bad line of 3.
    fputs("default\n\nmode 720x486 1/1 25/1 sideways\n", file);
    fclose(file);
    EXPECT_EQ(device_.LoadWorld(path, &badLine), E_FAIL);
    EXPECT_EQ(badLine, 3);
    DeleteFileA(path);
    // With the file gone, LoadWorld fails and reports 0, since no line was read.
    EXPECT_EQ(device_.LoadWorld(path, &badLine), E_FAIL);
    EXPECT_EQ(badLine, 0);
}

// Registered as the HAL needs it: both classes in process, free to be called
// from any thread.
TEST_F(WorldTest, BothClassesRegisteredInProcessThreadingBoth)
{
    for (const CLSID* clsid : {&CLSID_VrxDeviceEnum, &CLSID_VrxDeviceEnum2}) {
        const std::string text = GuidText(*clsid);
        // The key name is built from GuidText's text, so that text must match the form the
        // registry uses for CLSID keys.
        const std::wstring key =
            L"CLSID\\" + std::wstring(text.begin(), text.end()) + L"\\InprocServer32";
        wchar_t model[32] = {};
        // RegGetValueW takes the buffer size in bytes, hence sizeof and not the count of wchar_t.
        DWORD size = sizeof model;
        EXPECT_EQ(RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), L"ThreadingModel", RRF_RT_REG_SZ,
                               nullptr, model, &size),
                  ERROR_SUCCESS);
        EXPECT_STREQ(model, L"Both");
        wchar_t path[MAX_PATH] = {};
        size = sizeof path;
        EXPECT_EQ(RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr,
                               path, &size),
                  ERROR_SUCCESS);
        // GetModuleHandleW on the registered path returns the already loaded module only if the
        // path names the same file as the device library the fixture holds.
        EXPECT_EQ(GetModuleHandleW(path), device_.module());
    }
}

}  // namespace
