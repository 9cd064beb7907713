// combustion's frame-buffer plug-in interface, as the host sees it: one export
// that makes a frame-buffer object, and the object's fourteen virtual
// operations, which the host calls by their slot numbers.
//
// The host's compiler gave the destructor one vtable entry, a deleting
// destructor that takes a flags word (bit 0: free the object's memory). A C++
// virtual destructor would take two entries here, so slot 13 is declared as
// one ordinary virtual operation instead. Every operation uses the compiler's
// default member convention (thiscall: the object in ECX, the callee pops its
// arguments), so each one must take exactly the arguments listed.
#pragma once

#include <cstddef>

// The host's image record, passed by pointer to ShowFrame. A frame-buffer
// plug-in reads the size and the pixel block: height rows of width pixels,
// 4 bytes each in the order R, G, B, A, rows back to back, top row first.
struct FrameBufferImage {
    int width;
    int height;
    int reserved8;
    int reserved12;
    void* pixels;
};
static_assert(offsetof(FrameBufferImage, width) == 0, "width at byte 0");
static_assert(offsetof(FrameBufferImage, height) == 4, "height at byte 4");
static_assert(offsetof(FrameBufferImage, pixels) == 16, "pixel block at byte 16");
static_assert(sizeof(FrameBufferImage) == 20, "the record is 20 bytes");

class FrameBufferInterface {
public:
    virtual const char* GetName() = 0;                                           // 0
    virtual bool Initialize() = 0;                                               // 1
    virtual void Finalize() = 0;                                                 // 2
    virtual bool GetFlagA() = 0;                                                 // 3
    virtual bool GetFlagB() = 0;                                                 // 4
    virtual void Notify() = 0;                                                   // 5
    virtual int GetValue(int value) = 0;                                         // 6
    virtual void ShowFrame(FrameBufferImage* image, int a, int b, int c, int d,  // 7
                           int e) = 0;
    virtual int Clear() = 0;                                                     // 8
    virtual int SetValuePair(int first, int second) = 0;                         // 9
    virtual int ResetValuePair() = 0;                                            // 10
    virtual void NotifyValue(int value) = 0;                                     // 11
    virtual void Destroy() = 0;                                                  // 12
    virtual void DeletingDestructor(unsigned int flags) = 0;                     // 13

protected:
    // Objects go only through slots 12 and 13.
    ~FrameBufferInterface() = default;
};

// The slot numbers, for hosts and tests that call by number.
enum FrameBufferSlot {
    kSlotGetName = 0,
    kSlotInitialize,
    kSlotFinalize,
    kSlotGetFlagA,
    kSlotGetFlagB,
    kSlotNotify,
    kSlotGetValue,
    kSlotShowFrame,
    kSlotClear,
    kSlotSetValuePair,
    kSlotResetValuePair,
    kSlotNotifyValue,
    kSlotDestroy,
    kSlotDeletingDestructor,
    kFrameBufferSlotCount
};

// The export every frame-buffer plug-in has: a new object, or NULL.
typedef FrameBufferInterface* (*FrameBufferFactoryFn)();  // C convention
#define FRAME_BUFFER_FACTORY_NAME "FrameBufferFactory"
