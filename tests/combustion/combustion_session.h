// One combustion session per test process, as the host runs one: the
// settings key of this process only, the testbed device with its default
// world, the host's main window (made before the plug-in is loaded, so the
// plug-in finds it), QuorvexVideoOut.fbp loaded from beside the test, and the
// debugger output captured. The plug-in stays loaded and its HAL stays for
// the life of the process, so the tests of one executable are one session,
// run in the order written; the last one closes the host window.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "config_key_sandbox.h"
#include "debug_text_capture.h"
#include "device_world.h"
#include "frame_buffer_plugin.h"
#include "host_frame.h"
#include "host_main_window.h"
#include "slot_call.h"
#include "testbed_core_engine.h"

struct CombustionSession {
    ConfigKeySandbox settings;  // first: the plug-in reads this process's settings only
    DeviceWorld device;
    TestbedCoreEngine core{L"VrxCore.DLL"};
    DebugTextCapture texts;
    HostMainWindow window{"[combustion] Main", "[combustion] untitled"};
    FrameBufferPlugin plugin{"QuorvexVideoOut.fbp"};

    CombustionSession() { device.DefaultWorld(); }

    // The process's one session, made on first use and kept to the end.
    static CombustionSession& Get()
    {
        static CombustionSession* session = new CombustionSession;
        return *session;
    }

    void SetColorSpace(DWORD value) { settings.SetMask("ColorSpace", value); }

    // Video snapshots taken since `from` (a SnapshotCount), in order.
    std::vector<int> VideoSnapshotsSince(int from) const
    {
        std::vector<int> found;
        for (int i = from; i < device.SnapshotCount(); ++i) {
            TestbedDeviceSnapshot shot = {};
            if (device.Snapshot(i, &shot) == S_OK && shot.kind == TestbedDeviceSnapshotVideo)
                found.push_back(i);
        }
        return found;
    }
};

// The frame-buffer object's operations, called by slot number as combustion
// does; each call checks that the stack pointer came back unmoved.
class SlotCaller {
public:
    explicit SlotCaller(FrameBufferInterface* object) : m_object(object) {}

    uint32_t Call(FrameBufferSlot slot, std::initializer_list<uint32_t> args = {})
    {
        const SlotCall r = CallMemberSlot(m_object, slot, args);
        EXPECT_EQ(r.stackMoved, 0) << "slot " << slot << " took other arguments than the host passes";
        return r.eax;
    }
    bool Initialize() { return (Call(kSlotInitialize) & 0xFF) != 0; }
    void ShowFrame(FrameBufferImage* image)
    {
        Call(kSlotShowFrame, {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image)), 1, 2, 3, 4, 5});
    }
    int Clear() { return static_cast<int>(Call(kSlotClear)); }
    void Destroy() { Call(kSlotDestroy); }

private:
    FrameBufferInterface* m_object;
};

// The YUY2 picture the device must receive for a host frame of a device
// mode's own size: the host's R, G, B with alpha cleared, converted by the
// kernel that the frame's width and the level setting choose.
std::vector<BYTE> ExpectedYuy2(const HostFrame& frame, DWORD colorSpace);
