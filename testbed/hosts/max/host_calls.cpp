// The testbed's 3ds max calling the plug-in: every call below is compiled
// from the host's class declarations as 3ds max compiles its own.
#include "bitmap.h"
#include "class_desc.h"
#include "host_calls.h"
#include "msvc_invoke.h"

namespace {

// A host bitmap of floating-point pixels, with the faults a test needs.
class FloatStorage : public BitmapStorage {
public:
    // Only reads the HostBitmap's buffer; the HostBitmap allocates and frees it.
    FloatStorage(int width, int height, float* pixels) : width_(width), height_(height), pixels_(pixels) {}

    int GetPixels(int x, int y, int count, BMM_Color_fl* ptr) override
    {
        ++reads;
        // Every call counts, including rejected ones. A failing line or an out-of-range span
        // returns 0 without copying; for example, with a width of 640, x 600 and count 41 fail
        // because 641 > 640.
        if (y == failLine || y < 0 || y >= height_ || x < 0 || count < 0 || x + count > width_) return 0;
        // The offset steps four floats per pixel, so the copy relies on BMM_Color_fl being four
        // floats.
        memcpy(ptr, pixels_ + (static_cast<size_t>(y) * width_ + x) * 4,
               static_cast<size_t>(count) * sizeof(BMM_Color_fl));
        return 1;
    }

    int failLine = -1;
    int reads = 0;

private:
    int width_;
    int height_;
    const float* pixels_;
};

// The bitmap itself is what MaxBitmap points to, as a device stores it.
struct HostBitmap final : Bitmap {
    // pixels is declared before own, so it is set first and own receives the buffer. If malloc
    // fails, pixels is null and MaxHostNewBitmap discards the object.
    HostBitmap(int width, int height)
        : pixels(static_cast<float*>(malloc(static_cast<size_t>(width) * height * sizeof(BMM_Color_fl)))),
          own(width, height, pixels)
    {
        if (pixels) memset(pixels, 0, static_cast<size_t>(width) * height * sizeof(BMM_Color_fl));
        // storage is the pointer devices read through; it starts at this bitmap's own
        // FloatStorage.
        storage = &own;
    }
    ~HostBitmap() { free(pixels); }

    float* pixels;
    FloatStorage own;
};

// Valid only for handles made by MaxHostNewBitmap, whose Bitmap is always a HostBitmap.
HostBitmap* Own(MaxBitmap* map) { return static_cast<HostBitmap*>(reinterpret_cast<Bitmap*>(map)); }
Bitmap* AsBitmap(MaxBitmap* map) { return reinterpret_cast<Bitmap*>(map); }

// A host interface: an identifier and a name, counting its DeleteInterface calls.
class HostInterface : public FPInterface {
public:
    HostInterface(ULONG a, ULONG b, const char* name) : id_(a, b)
    {
        // At most 31 characters go into the zeroed 32-byte buffer, so the name stays terminated. A
        // null name gives an empty one.
        strncpy(name_, name ? name : "", sizeof name_ - 1);
    }
    Interface_ID GetID() override { return id_; }
    // Only counts and never frees, so a table still holding the interface keeps a live object.
    void DeleteInterface() override { ++deletes; }
    const TCHAR* TestbedName() override { return name_; }

    int deletes = 0;

private:
    Interface_ID id_;
    char name_[32] = {};
};

ClassDesc* Descriptor(MaxDescriptor* descriptor) { return reinterpret_cast<ClassDesc*>(descriptor); }
BitmapIO* Device(MaxDevice* device) { return reinterpret_cast<BitmapIO*>(device); }
BitmapInfo* Info(MaxImageInfo* info) { return reinterpret_cast<BitmapInfo*>(info); }

}  // namespace

MaxDescriptor* MaxHostClassDesc(void* plugin, int i)
{
    using LibClassDescFn = ClassDesc* (*)(int);
    // plugin is the loaded module's handle. Without a LibClassDesc export the result is null.
    auto libClassDesc = reinterpret_cast<LibClassDescFn>(GetProcAddress(plugin, "LibClassDesc"));
    return libClassDesc ? reinterpret_cast<MaxDescriptor*>(libClassDesc(i)) : nullptr;
}

MaxDevice* MaxHostCreateDevice(MaxDescriptor* descriptor)
{
    return static_cast<MaxDevice*>(Descriptor(descriptor)->Create(FALSE));
}

void MaxHostAddInterface(MaxDescriptor* descriptor, MaxInterface* iface)
{
    Descriptor(descriptor)->AddInterface(reinterpret_cast<HostInterface*>(iface));
}

uint16_t MaxHostOpenOutput(MaxDevice* device, MaxImageInfo* info, MaxBitmap* map)
{
    return Device(device)->OpenOutput(Info(info), AsBitmap(map));
}

uint16_t MaxHostWrite(MaxDevice* device, int frame) { return Device(device)->Write(frame); }

int MaxHostClose(MaxDevice* device, int flag) { return Device(device)->Close(flag); }

void MaxHostDeleteDevice(MaxDevice* device) { delete Device(device); }

namespace {

MsvcWords Words(const uint32_t* words, int count)
{
    MsvcWords args = MsvcArgs();
    // Words beyond MsvcWords::kMax are dropped, and a count of zero or less passes no arguments.
    for (int i = 0; i < count && i < MsvcWords::kMax; ++i) args.word[args.count++] = words[i];
    return args;
}

}  // namespace

void MaxHostCallSlot(void* object, int slot, const uint32_t* words, int count, MaxSlotResult* result)
{
    const MsvcCallResult call = MsvcCallSlot(object, slot, Words(words, count));
    *result = MaxSlotResult{call.eax, call.edx, call.stackError};
}

int MaxHostCallExport(void* plugin, const char* name, const uint32_t* words, int count,
                      MaxSlotResult* result)
{
    const void* function = GetProcAddress(plugin, name);
    // result is left untouched when the export is missing.
    if (!function) return 0;
    const MsvcCallResult call = MsvcCallFree(function, Words(words, count));
    *result = MaxSlotResult{call.eax, call.edx, call.stackError};
    return 1;
}

MaxBitmap* MaxHostNewBitmap(int width, int height)
{
    auto* map = new HostBitmap(width, height);
    // Handed out as the Bitmap base's address, which Own and AsBitmap convert back.
    if (map->pixels) return reinterpret_cast<MaxBitmap*>(static_cast<Bitmap*>(map));
    delete map;
    return nullptr;
}

void MaxHostFreeBitmap(MaxBitmap* map) { delete Own(map); }

float* MaxHostBitmapPixels(MaxBitmap* map) { return Own(map)->pixels; }

void MaxHostFailLine(MaxBitmap* map, int y) { Own(map)->own.failLine = y; }

// Dropping keeps the FloatStorage itself, so restoring later brings back its read count and fail
// line unchanged.
void MaxHostDropStorage(MaxBitmap* map, int dropped) { Own(map)->storage = dropped ? nullptr : &Own(map)->own; }

int MaxHostBitmapReads(MaxBitmap* map) { return Own(map)->own.reads; }

void* MaxHostBitmapStorage(MaxBitmap* map) { return Own(map)->storage; }

MaxInterface* MaxHostNewInterface(uint32_t a, uint32_t b, const char* name)
{
    return reinterpret_cast<MaxInterface*>(new HostInterface(a, b, name));
}

int MaxHostInterfaceDeletes(MaxInterface* iface) { return reinterpret_cast<HostInterface*>(iface)->deletes; }

void MaxHostAppendInterface(MaxDevice* device, MaxInterface* iface)
{
    // The table holds BaseInterface pointers, so the interface is converted to that base before
    // being appended as one entry.
    BaseInterface* entry = reinterpret_cast<HostInterface*>(iface);
    Device(device)->interfaces.Append(1, &entry);
}
