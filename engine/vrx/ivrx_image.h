// The core engine's reference-counted image. Device frames, the converter's
// intermediates and the adapters' source frames are all images. Slots 4 and
// 16-20 are called by two threads at once on the same image.
#pragma once

#include "vrx/vrx_slots.h"

struct IVrxFormat;

struct IVrxImage : public IUnknown {
    VRX_UNUSED_SLOT(3);
    virtual int STDMETHODCALLTYPE GetBitCount() = 0;                 // 4
    virtual SIZE* STDMETHODCALLTYPE GetSize(SIZE* size) = 0;         // 5: returns its argument
    virtual RECT* STDMETHODCALLTYPE GetRect(RECT* rect) = 0;         // 6: the active rectangle
    virtual HRESULT STDMETHODCALLTYPE GetAspect(int* aspect /* [2]: x, y */) = 0;  // 7
    VRX_UNUSED_SLOT(8);
    virtual DWORD STDMETHODCALLTYPE GetFourCC() = 0;                 // 9: memory order
    VRX_UNUSED_SLOT(10);
    VRX_UNUSED_SLOT(11);
    VRX_UNUSED_SLOT(12);
    VRX_UNUSED_SLOT(13);
    VRX_UNUSED_SLOT(14);
    VRX_UNUSED_SLOT(15);
    virtual int STDMETHODCALLTYPE GetPitch() = 0;                    // 16
    virtual int STDMETHODCALLTYPE GetHeight() = 0;                   // 17
    virtual int STDMETHODCALLTYPE GetWidth() = 0;                    // 18
    // 19: the first line; 32- and 64-bit images have lines without gaps.
    virtual BYTE* STDMETHODCALLTYPE GetData() = 0;
    // 20: the key plane (16 bits per pixel at the picture's pitch), or NULL.
    virtual BYTE* STDMETHODCALLTYPE GetKeyData() = 0;
    virtual DWORD STDMETHODCALLTYPE GetDataSize() = 0;               // 21: bytes of pixel data
    VRX_UNUSED_SLOT(22);
    // 23: the image's live format; setting its rectangle sets the active one.
    virtual HRESULT STDMETHODCALLTYPE GetFormat(IVrxFormat** out) = 0;
    VRX_UNUSED_SLOT(24);
    VRX_UNUSED_SLOT(25);
    VRX_UNUSED_SLOT(26);
    VRX_UNUSED_SLOT(27);
    VRX_UNUSED_SLOT(28);
    VRX_UNUSED_SLOT(29);
    // 30: the image takes that format; flags is always 0.
    virtual HRESULT STDMETHODCALLTYPE SetFormat(IVrxFormat* format, int flags) = 0;
};
