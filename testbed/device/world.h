// The scripted world of the testbed device: devices in order, their items,
// the items' modes, and how frames are made. Read and changed only under
// DeviceLock.
#pragma once

#include <windows.h>

#include <vector>

#include "testbed_device_control.h"

struct WorldItem {
    DWORD kind;
    std::vector<TestbedFormatDesc> modes;
};

struct WorldDevice {
    TestbedDeviceDesc desc;
    std::vector<WorldItem> items;
};

struct World {
    std::vector<WorldDevice> devices;
    TestbedDeviceFrames frames;
};

// The world, made the first time it is asked for (the default one, or the
// file named by TESTBED_DEVICE_WORLD). Hold DeviceLock while using it.
World& TheWorld();

// Lookups that survive a world changed under a living object: NULL when gone.
const WorldDevice* FindDevice(int device);
const WorldItem* FindItem(int device, int item);
const TestbedFormatDesc* FindMode(int device, int item, int mode);

World DefaultWorld();
TestbedDeviceFrames DefaultFrames();
