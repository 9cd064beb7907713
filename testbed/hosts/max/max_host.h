// The testbed's 3ds max: a main window whose class name is "3DSMAX", made on
// a thread of its own that pumps messages before the plug-in is loaded, the
// plug-in found through its exports, and its devices driven as the host
// drives them. Every call into the plug-in is made by max_host_calls.dll,
// built as 3ds max is; this side keeps the process, the window and plain data.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "host_calls.h"
#include "host_main_window.h"

// The bitmap library's 16-bit result and status word.
typedef uint16_t BMMRES;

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

    // The export `name` called by the host side as a free function, the
    // stack checked; `found` tells whether the plug-in has it.
    MaxSlotResult CallExport(const char* name, const std::vector<uint32_t>& args = {},
                             bool* found = nullptr) const;

    // LibClassDesc (i), as the host asks for each of LibNumberClasses' classes.
    MaxDescriptor* Descriptor(int i = 0) const { return MaxHostClassDesc(plugin_, i); }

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

// Calls vtable[slot] of `object` with the stack checked (by the host side).
MaxSlotResult CallSlot(void* object, int slot, const std::vector<uint32_t>& args = {});

// The result of a slot call as the text it points to.
inline const char* ResultText(const MaxSlotResult& result)
{
    return reinterpret_cast<const char*>(static_cast<UINT_PTR>(result.eax));
}

// The address a pointer argument travels as.
template <class T>
uint32_t Arg(T* pointer)
{
    return static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(pointer));
}

// A host bitmap of floating-point RGBA pixels, as the host renders into it,
// with the faults a test needs.
class FloatBitmap {
public:
    FloatBitmap(int width, int height);
    ~FloatBitmap();
    FloatBitmap(const FloatBitmap&) = delete;
    FloatBitmap& operator=(const FloatBitmap&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    MaxBitmap* bitmap() const { return map_; }

    // Pixel (x, y) as red, green, blue, alpha.
    float* Pixel(int x, int y) { return pixels_ + (static_cast<size_t>(y) * width_ + x) * 4; }
    void Set(int x, int y, float r, float g, float b, float a = 1.0f);

    // The storage read of line y fails from now on (-1: none fails).
    void FailLine(int y) { MaxHostFailLine(map_, y); }
    // The bitmap's storage pointer becomes NULL (or comes back).
    void DropStorage(bool dropped) { MaxHostDropStorage(map_, dropped); }
    int Reads() const { return MaxHostBitmapReads(map_); }

private:
    int width_;
    int height_;
    MaxBitmap* map_;
    float* pixels_;
};

// A device of the plug-in, driven as the host drives it.
class HostDevice {
public:
    explicit HostDevice(MaxDevice* device) : device_(device) {}

    MaxDevice* object() const { return device_; }

    BMMRES OpenOutput(MaxImageInfo* info, MaxBitmap* map) { return MaxHostOpenOutput(device_, info, map); }
    BMMRES Write(int frame) { return MaxHostWrite(device_, frame); }
    int Close(int flag = 0) { return MaxHostClose(device_, flag); }
    // The About box: the SDK declares no result, the plug-in leaves the
    // dialog's in EAX; read through a checked slot call.
    INT_PTR ShowAbout(HWND parent);
    // Slot `slot` with the stack checked; a moved stack is counted.
    MaxSlotResult Call(int slot, const std::vector<uint32_t>& args = {});
    // As the host deletes a device (the virtual destructor, freeing).
    void Delete();

    // The fields the host reads at fixed offsets.
    MaxBitmap* map() const { return *At<MaxBitmap*>(20); }
    int openMode() const { return *At<int>(28); }
    MaxImageInfo* info() const { return At<MaxImageInfo>(40); }

    // Checked calls whose stack pointer moved.
    int unbalancedCalls() const { return unbalanced_; }

private:
    template <class T>
    T* At(size_t offset) const
    {
        return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(device_) + offset);
    }
    MaxDevice* device_;
    int unbalanced_ = 0;
};

// EnumThreadWindows callback: stores the plug-in's About box in *(HWND*)found.
BOOL CALLBACK FindAboutBox(HWND window, LPARAM found);

// Creates a device through the descriptor; NULL when it refuses.
inline MaxDevice* CreateDeviceObject(MaxDescriptor* descriptor) { return MaxHostCreateDevice(descriptor); }
