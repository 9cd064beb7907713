// Test side of the testbed output device: loads the registered
// "VrxDevice.dll" (the file that CoCreateInstance will load, so both see one
// world) and reaches its control exports. Header only; everything it
// allocates belongs to the caller's module.
//
//   TestbedDevice device;                  // holds the library while it lives
//   device.DefaultWorld();                 // world, knobs, log and snapshots afresh
//   int hold = device.AddKnob(TestbedDeviceKnobFor(TestbedDeviceCallSubmitVideoBuffer,
//                                                  TestbedDeviceActionHold));
//   ... plug-in works on another thread ...
//   device.WaitHeld(hold, 5000); ... device.ReleaseHeld(hold);
//   EXPECT_EQ(device.LiveObjects(), 0);
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "testbed_device_control.h"

class TestbedDevice {
public:
    // The registered file (InprocServer32 of the first enumerator class).
    TestbedDevice() : module_(LoadLibraryW(RegisteredPath().c_str())) {}
    // A file name or path of one's own choosing.
    explicit TestbedDevice(const wchar_t* library) : module_(LoadLibraryW(library)) {}
    ~TestbedDevice()
    {
        if (module_) FreeLibrary(module_);
    }
    TestbedDevice(const TestbedDevice&) = delete;
    TestbedDevice& operator=(const TestbedDevice&) = delete;

    bool loaded() const { return module_ != nullptr; }
    HMODULE module() const { return module_; }

    // "" when the class is not registered.
    static std::wstring RegisteredPath()
    {
        wchar_t path[MAX_PATH] = {};
        LONG size = sizeof path;
        if (RegQueryValueW(HKEY_CLASSES_ROOT,
                           L"CLSID\\{B8C30000-C539-11DA-B25C-00E018B3BAE9}\\InprocServer32", path,
                           &size) != ERROR_SUCCESS)
            return L"";
        return path;
    }

    // The world.
    void DefaultWorld() const { Entry<TestbedDeviceDefaultWorldFn>("TestbedDeviceDefaultWorld")(); }
    void EmptyWorld() const { Entry<TestbedDeviceEmptyWorldFn>("TestbedDeviceEmptyWorld")(); }
    int AddDevice(const GUID& id, bool withIdentity = true, bool nullIdPointer = false) const
    {
        const TestbedDeviceDesc desc = {id, withIdentity ? 1 : 0, nullIdPointer ? 1 : 0};
        return Entry<TestbedDeviceAddDeviceFn>("TestbedDeviceAddDevice")(&desc);
    }
    int AddItem(int device, DWORD kind = 2) const
    {
        return Entry<TestbedDeviceAddItemFn>("TestbedDeviceAddItem")(device, kind);
    }
    int AddMode(int device, int item, const TestbedFormatDesc& format) const
    {
        return Entry<TestbedDeviceAddModeFn>("TestbedDeviceAddMode")(device, item, &format);
    }
    TestbedDeviceFrames Frames() const
    {
        TestbedDeviceFrames frames = {};
        Entry<TestbedDeviceGetFramesFn>("TestbedDeviceGetFrames")(&frames);
        return frames;
    }
    void SetFrames(const TestbedDeviceFrames& frames) const
    {
        Entry<TestbedDeviceSetFramesFn>("TestbedDeviceSetFrames")(&frames);
    }
    HRESULT LoadWorld(const char* path, int* badLine = nullptr) const
    {
        return Entry<TestbedDeviceLoadWorldFn>("TestbedDeviceLoadWorld")(path, badLine);
    }

    // Knobs.
    int AddKnob(const TestbedDeviceKnob& knob) const
    {
        return Entry<TestbedDeviceAddKnobFn>("TestbedDeviceAddKnob")(&knob);
    }
    void ClearKnobs() const { Entry<TestbedDeviceClearKnobsFn>("TestbedDeviceClearKnobs")(); }
    bool WaitHeld(int knob, DWORD timeoutMs) const
    {
        return Entry<TestbedDeviceWaitHeldFn>("TestbedDeviceWaitHeld")(knob, timeoutMs) != FALSE;
    }
    void ReleaseHeld(int knob) const
    {
        Entry<TestbedDeviceReleaseHeldFn>("TestbedDeviceReleaseHeld")(knob);
    }

    // Counts, log, state.
    LONG LiveObjects(int kind = TestbedDeviceKindAll) const
    {
        return Entry<TestbedDeviceLiveObjectsFn>("TestbedDeviceLiveObjects")(kind);
    }
    std::vector<std::string> CallLog() const
    {
        std::vector<std::string> lines;
        const int n = Entry<TestbedDeviceCallLogCountFn>("TestbedDeviceCallLogCount")();
        auto entry = Entry<TestbedDeviceCallLogEntryFn>("TestbedDeviceCallLogEntry");
        for (int i = 0; i < n; ++i) {
            char line[256];
            if (entry(i, line, sizeof line) >= 0) lines.emplace_back(line);
        }
        return lines;
    }
    void ClearCallLog() const { Entry<TestbedDeviceCallLogClearFn>("TestbedDeviceCallLogClear")(); }
    TestbedDeviceOutputState OutputState(int device = 0) const
    {
        TestbedDeviceOutputState state = {};
        Entry<TestbedDeviceGetOutputStateFn>("TestbedDeviceGetOutputState")(device, &state);
        return state;
    }

    // Snapshots.
    int SnapshotCount() const
    {
        return Entry<TestbedDeviceSnapshotCountFn>("TestbedDeviceSnapshotCount")();
    }
    int LastSnapshot(int kind = TestbedDeviceSnapshotVideo) const
    {
        return Entry<TestbedDeviceLastSnapshotFn>("TestbedDeviceLastSnapshot")(kind);
    }
    HRESULT Snapshot(int index, TestbedDeviceSnapshot* out) const
    {
        return Entry<TestbedDeviceGetSnapshotFn>("TestbedDeviceGetSnapshot")(index, out);
    }
    // plane 0: picture or aux bytes, 1: key plane; empty when gone.
    std::vector<BYTE> SnapshotBytes(int index, int plane = 0) const
    {
        auto copy = Entry<TestbedDeviceCopySnapshotFn>("TestbedDeviceCopySnapshot");
        const int size = copy(index, plane, nullptr, 0);
        std::vector<BYTE> bytes(size > 0 ? static_cast<size_t>(size) : 0);
        if (size > 0) copy(index, plane, bytes.data(), static_cast<DWORD>(size));
        return bytes;
    }
    HRESULT SavePng(int index, const char* path) const
    {
        return Entry<TestbedDeviceSavePngFn>("TestbedDeviceSavePng")(index, path);
    }

    template <class Fn>
    Fn Entry(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_;
};

// A knob on every matching call from the next one on until cleared, any target.
inline TestbedDeviceKnob TestbedDeviceKnobFor(TestbedDeviceCall call, TestbedDeviceAction action,
                                              HRESULT status = E_FAIL)
{
    TestbedDeviceKnob knob = {};
    knob.call = call;
    knob.action = action;
    knob.status = status;
    knob.device = knob.item = knob.mode = -1;
    knob.first = 1;
    knob.count = -1;
    return knob;
}
