// The testbed's 3ds max: a main window whose class name is "3DSMAX", made on
// a thread of its own that pumps messages before the plug-in is loaded, the
// plug-in found through its exports, and its devices driven by slot number
// as the host drives them.
#pragma once

#include <windows.h>

#include <memory>

#include "bitmap_io.h"
#include "class_desc.h"
#include "host_main_window.h"
#include "slot_call.h"

class MaxHost {
public:
    MaxHost() = default;
    ~MaxHost();
    MaxHost(const MaxHost&) = delete;
    MaxHost& operator=(const MaxHost&) = delete;

    // Makes the main window, then loads the plug-in file. False when either fails.
    bool Start(const wchar_t* plugin = L"QuorvexVideoOut.bmi");

    HWND window() const { return window_ ? window_->hwnd() : nullptr; }
    DWORD windowThreadId() const { return window_ ? window_->threadId() : 0; }
    HMODULE plugin() const { return plugin_; }

    template <class Fn>
    Fn Export(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(plugin_, name)));
    }

    // LibClassDesc (i), as the host asks for each of LibNumberClasses' classes.
    ClassDesc* Descriptor(int i = 0) const;

    // Runs `work(argument)` on the window's thread and returns its result.
    INT_PTR RunOnWindowThread(INT_PTR (*work)(void*), void* argument);
    // Posts the work instead: it runs while the caller goes on; Wait gives its result.
    void PostToWindowThread(INT_PTR (*work)(void*), void* argument);
    INT_PTR WaitPosted();

    // Closes the main window as the user would, and waits for its thread to end.
    void CloseWindow();

private:
    std::unique_ptr<HostMainWindow> window_;
    HANDLE posted_ = nullptr;
    HMODULE plugin_ = nullptr;
    INT_PTR postedResult_ = 0;
};

// A device of the plug-in, driven through the host's slot numbers. Every
// call notes whether the stack pointer moved.
class HostDevice {
public:
    explicit HostDevice(void* device) : device_(device) {}

    void* object() const { return device_; }
    BitmapIO* io() const { return static_cast<BitmapIO*>(device_); }

    SlotCall Call(int slot, std::initializer_list<uint32_t> args = {});
    BMMRES OpenOutput(BitmapInfo* info, Bitmap* map) { return Call(27, {Arg(info), Arg(map)}).Word(); }
    BMMRES Write(int frame) { return Call(28, {static_cast<uint32_t>(frame)}).Word(); }
    BMMRES Close(int flag = 0) { return Call(29, {static_cast<uint32_t>(flag)}).Word(); }
    Bitmap* Load(BitmapInfo* info, Bitmap* map, BMMRES* status)
    {
        return Call(26, {Arg(info), Arg(map), Arg(status)}).Pointer<Bitmap>();
    }
    INT_PTR ShowAbout(HWND parent) { return static_cast<INT_PTR>(Call(12, {Arg(parent)}).eax); }
    // Slot 3 with the free flag, as the host deletes a device.
    void Delete() { Call(3, {1}); device_ = nullptr; }

    // The fields the host reads at fixed offsets.
    Bitmap* map() const { return *At<Bitmap*>(20); }
    int openMode() const { return *At<int>(28); }
    BitmapInfo* info() const { return At<BitmapInfo>(40); }

    // Calls whose stack pointer moved.
    int unbalancedCalls() const { return unbalanced_; }

private:
    template <class T>
    T* At(size_t offset) const
    {
        return reinterpret_cast<T*>(static_cast<BYTE*>(device_) + offset);
    }
    void* device_;
    int unbalanced_ = 0;
};

// EnumThreadWindows callback: stores the plug-in's About box in *(HWND*)found.
BOOL CALLBACK FindAboutBox(HWND window, LPARAM found);

// Creates a device through the descriptor's slot 2; NULL when it refuses.
void* CreateDeviceObject(ClassDesc* descriptor);
