// The part of the testbed's 3ds max that meets the plug-in, built as 3ds max
// is (MSVC mode, max_host_calls.dll): it looks up the plug-in's class, calls
// the descriptor and the device as 3ds max's own code does, and owns the
// host bitmaps and interfaces the plug-in reads. The g++ host program and
// tests reach it through these plain-C exports.
#pragma once

#include <stdint.h>

#ifdef TESTBED_MAX_BUILD_HOST_CALLS
#define MAX_HOST_CALLS __declspec(dllexport)
#else
#define MAX_HOST_CALLS __declspec(dllimport)
#endif

// The bytes of the host's image description (BitmapInfo, 600 bytes).
struct MaxImageInfo {
    uint8_t hostHead[528];
    uint16_t width;
    uint16_t height;
    uint8_t hostTail[68];
};
static_assert(sizeof(MaxImageInfo) == 600, "the host's image description");

struct MaxDescriptor;  // a ClassDesc of the plug-in
struct MaxDevice;      // a BitmapIO the plug-in made
struct MaxBitmap;      // a host bitmap of floating-point pixels
struct MaxInterface;   // a host interface (FPInterface) with an identifier and a name

// One call made by slot number, with the stack checked.
struct MaxSlotResult {
    uint32_t eax;
    uint32_t edx;
    int32_t stackError;  // bytes the callee popped minus those it should have; 0 when right
};

extern "C" {

// LibClassDesc(i) of the loaded plug-in, found by name and called as the host does.
MAX_HOST_CALLS MaxDescriptor* MaxHostClassDesc(void* plugin, int i);

// The plug-in's export `name` called as a free function with `count` 32-bit
// argument words, the stack checked. 0 when the plug-in has no such export.
MAX_HOST_CALLS int MaxHostCallExport(void* plugin, const char* name, const uint32_t* words,
                                     int count, MaxSlotResult* result);

// Plain C++ calls, compiled as 3ds max compiles its own.
MAX_HOST_CALLS MaxDevice* MaxHostCreateDevice(MaxDescriptor* descriptor);  // Create(FALSE)
MAX_HOST_CALLS void MaxHostAddInterface(MaxDescriptor* descriptor, MaxInterface* iface);
MAX_HOST_CALLS uint16_t MaxHostOpenOutput(MaxDevice* device, MaxImageInfo* info, MaxBitmap* map);
MAX_HOST_CALLS uint16_t MaxHostWrite(MaxDevice* device, int frame);
MAX_HOST_CALLS int MaxHostClose(MaxDevice* device, int flag);
MAX_HOST_CALLS void MaxHostDeleteDevice(MaxDevice* device);  // delete, as the host does

// vtable[slot] of `object` called as a member with `count` 32-bit argument
// words (the first at the lowest address), the stack checked.
MAX_HOST_CALLS void MaxHostCallSlot(void* object, int slot, const uint32_t* words, int count,
                                    MaxSlotResult* result);

// Host bitmaps: pixels are four floats (red, green, blue, alpha), line after line.
MAX_HOST_CALLS MaxBitmap* MaxHostNewBitmap(int width, int height);
MAX_HOST_CALLS void MaxHostFreeBitmap(MaxBitmap* map);
MAX_HOST_CALLS float* MaxHostBitmapPixels(MaxBitmap* map);
// From now on the storage read of line y fails (-1: none does).
MAX_HOST_CALLS void MaxHostFailLine(MaxBitmap* map, int y);
// The bitmap's storage pointer becomes NULL (or comes back).
MAX_HOST_CALLS void MaxHostDropStorage(MaxBitmap* map, int dropped);
// Storage reads so far.
MAX_HOST_CALLS int MaxHostBitmapReads(MaxBitmap* map);
// The storage object a device reads through (NULL when dropped).
MAX_HOST_CALLS void* MaxHostBitmapStorage(MaxBitmap* map);

// Host interfaces, never freed (a table may still hold them).
MAX_HOST_CALLS MaxInterface* MaxHostNewInterface(uint32_t a, uint32_t b, const char* name);
// How often the interface was told DeleteInterface.
MAX_HOST_CALLS int MaxHostInterfaceDeletes(MaxInterface* iface);
// Puts the interface into the device's own table (BitmapIO's, at +4).
MAX_HOST_CALLS void MaxHostAppendInterface(MaxDevice* device, MaxInterface* iface);
}
