/*
 * Holds the one scripted world that the testbed device reports, made on the first TheWorld call
 * from the file named by TESTBED_DEVICE_WORLD, or else the default world. The Find lookups
 * range-check their indices and give NULL rather than touching a missing device, item or mode. The
 * exported functions change the world under DeviceLock. Those that replace it first force it to
 * exist, then clear knobs, the device log and snapshots before installing the new world.
 * Afterwards, a loaded file's knobs are added with their event names.
 */
#include "world.h"

#include <cstdlib>

#include "device_state.h"
#include "knobs.h"
#include "snapshots.h"
#include "world_file.h"

namespace {

// The world as the library starts: the default one, or the file that the
// environment names (a host program's world, set up before it starts).
World StartingWorld()
{
    // An unset or empty variable, or a file that fails to read, falls back to the default world; a
    // failure is logged with its bad line.
    const char* path = getenv("TESTBED_DEVICE_WORLD");
    if (!path || !*path) return DefaultWorld();
    World world;
    std::vector<TestbedDeviceKnob> knobs;
    std::vector<std::string> names;
    int badLine = 0;
    if (FAILED(ReadWorldFile(path, &world, &knobs, &names, &badLine))) {
        DeviceLog("World file %s: bad line %d", path, badLine);
        return DefaultWorld();
    }
    // names[i] belongs to knobs[i]; an empty name becomes a NULL eventName.
    for (size_t i = 0; i < knobs.size(); ++i) {
        knobs[i].eventName = names[i].empty() ? nullptr : names[i].c_str();
        AddKnob(knobs[i]);
    }
    return world;
}

void ClearAllButWorld()
{
    ClearKnobs();
    DeviceLogClear();
    ClearSnapshots();
}

}  // namespace

TestbedDeviceFrames DefaultFrames()
{
    TestbedDeviceFrames frames = {};
    frames.withKeyPlane = 1;
    frames.pictureFill = 0x5A5A5A5A;
    frames.keyFill = 0xA5A5;
    frames.auxFill = 0xC3;
    frames.auxSize = 2002;
    return frames;
}

World DefaultWorld()
{
    World world;
    world.frames = DefaultFrames();
    WorldDevice device;
    device.desc = TestbedDeviceDesc{kTestbedDeviceDefaultId, 1, 0};
    WorldItem output;
    output.kind = 2;
    // Kept in this order, so these modes get indices 0 to 3 on item 0 of device 0.
    output.modes = {TestbedDeviceMode(720, 486, 648, 720, 30000, 1001, 1),
                    TestbedDeviceMode(720, 576, 768, 720, 25, 1, 1),
                    TestbedDeviceMode(1280, 720, 1, 1, 60000, 1001, 2),
                    TestbedDeviceMode(1920, 1080, 1, 1, 30000, 1001, 1)};
    device.items.push_back(output);
    world.devices.push_back(device);
    return world;
}

World& TheWorld()
{
    // Built on first use; StartingWorld may add knobs, so this first call must happen before
    // anything that clears knobs.
    static World world = StartingWorld();
    return world;
}

const WorldDevice* FindDevice(int device)
{
    World& w = TheWorld();
    // Any index outside the device list, negative ones included, gives NULL.
    return device >= 0 && device < static_cast<int>(w.devices.size()) ? &w.devices[device] : nullptr;
}

const WorldItem* FindItem(int device, int item)
{
    const WorldDevice* d = FindDevice(device);
    return d && item >= 0 && item < static_cast<int>(d->items.size()) ? &d->items[item] : nullptr;
}

const TestbedFormatDesc* FindMode(int device, int item, int mode)
{
    const WorldItem* i = FindItem(device, item);
    return i && mode >= 0 && mode < static_cast<int>(i->modes.size()) ? &i->modes[mode] : nullptr;
}

extern "C" {

void TestbedDeviceDefaultWorld()
{
    DeviceLock lock;
    TheWorld();  // made first, so that knobs of a starting world file are cleared too
    ClearAllButWorld();
    TheWorld() = DefaultWorld();
}

void TestbedDeviceEmptyWorld()
{
    DeviceLock lock;
    TheWorld();  // made first, so that knobs of a starting world file are cleared too
    ClearAllButWorld();
    // No devices, but the same frames as the default world.
    TheWorld() = World{{}, DefaultFrames()};
}

int TestbedDeviceAddDevice(const TestbedDeviceDesc* desc)
{
    if (!desc) return -1;
    DeviceLock lock;
    WorldDevice device;
    device.desc = *desc;
    TheWorld().devices.push_back(device);
    // The new device's index is its position, the last one.
    return static_cast<int>(TheWorld().devices.size()) - 1;
}

int TestbedDeviceAddItem(int device, DWORD kind)
{
    DeviceLock lock;
    // Gives -1 when the device index is outside the world; items are numbered per device from 0.
    if (!FindDevice(device)) return -1;
    std::vector<WorldItem>& items = TheWorld().devices[device].items;
    items.push_back(WorldItem{kind, {}});
    return static_cast<int>(items.size()) - 1;
}

int TestbedDeviceAddMode(int device, int item, const TestbedFormatDesc* format)
{
    DeviceLock lock;
    if (!format || !FindItem(device, item)) return -1;
    std::vector<TestbedFormatDesc>& modes = TheWorld().devices[device].items[item].modes;
    modes.push_back(*format);
    return static_cast<int>(modes.size()) - 1;
}

void TestbedDeviceSetFrames(const TestbedDeviceFrames* frames)
{
    if (!frames) return;
    DeviceLock lock;
    TheWorld().frames = *frames;
}

void TestbedDeviceGetFrames(TestbedDeviceFrames* frames)
{
    if (!frames) return;
    DeviceLock lock;
    *frames = TheWorld().frames;
}

HRESULT TestbedDeviceLoadWorld(const char* path, int* badLine)
{
    World world;
    std::vector<TestbedDeviceKnob> knobs;
    std::vector<std::string> names;
    int bad = 0;
    // Parsed before the lock is taken. On failure the current world, knobs and snapshots are left
    // as they are, while badLine is reported either way.
    const HRESULT hr = ReadWorldFile(path, &world, &knobs, &names, &bad);
    if (badLine) *badLine = bad;
    if (FAILED(hr)) return hr;
    DeviceLock lock;
    TheWorld();  // made first, so that knobs of a starting world file are cleared too
    ClearAllButWorld();
    TheWorld() = world;
    for (size_t i = 0; i < knobs.size(); ++i) {
        knobs[i].eventName = names[i].empty() ? nullptr : names[i].c_str();
        AddKnob(knobs[i]);
    }
    return S_OK;
}

}  // extern "C"
