// The testbed output device as the HAL's tests use it: knobs with a target
// and a span in one call, and the log lines of one kind.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "testbed_device.h"

class DeviceWorld : public TestbedDevice {
public:
    // Acts on the matching calls from the first-th on, count times (< 0: until cleared).
    int Knob(TestbedDeviceCall call, TestbedDeviceAction action, HRESULT status = E_FAIL,
             int first = 1, int count = -1, int device = -1, int item = -1, int mode = -1) const
    {
        TestbedDeviceKnob knob = TestbedDeviceKnobFor(call, action, status);
        knob.first = first;
        knob.count = count;
        knob.device = device;
        knob.item = item;
        knob.mode = mode;
        return AddKnob(knob);
    }
    // The log lines that begin with prefix, in order.
    std::vector<std::string> Logged(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : CallLog())
            if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        return found;
    }
};

// A mode: the whole picture active, YUY2, 16 bits; interlaced unless scanType 2.
inline TestbedFormatDesc ModeDesc(int width, int height, int aspectX, int aspectY,
                                  int rateNum = 30000, int rateDen = 1001, int scanType = 1)
{
    return TestbedDeviceMode(width, height, aspectX, aspectY, rateNum, rateDen, scanType);
}
