// The world file: a small text that sets up a world for a host program or
// the demonstration (see README.md beside this file).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "world.h"

// S_OK with the world and its knobs (eventNames[i] is knob i's event name,
// "" for none; the knobs' own eventName pointers are left NULL). E_FAIL with
// *badLine the first line not understood (0: the file could not be read).
HRESULT ReadWorldFile(const char* path, World* world, std::vector<TestbedDeviceKnob>* knobs,
                      std::vector<std::string>* eventNames, int* badLine);
