// Fault knobs: chosen results and held calls, by call kind and target.
#pragma once

#include <windows.h>

#include "testbed_device_control.h"

// What the knobs decided for one call: action -1 when none acted (the call
// runs as usual). Hold knobs have already been waited for.
struct KnobDecision {
    int action = -1;
    HRESULT status = S_OK;
};

// Counts the call on every matching knob, waits on the hold knobs that act
// (outside the lock) and returns the first other knob that acts.
KnobDecision ApplyKnobs(TestbedDeviceCall call, int device, int item = -1, int mode = -1);

int AddKnob(const TestbedDeviceKnob& knob);
void ClearKnobs();

// Knob and action names of the world file: the index, or -1.
int KnobCallByName(const char* name);
int KnobActionByName(const char* name);
