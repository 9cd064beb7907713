// The core engine's video processors: IVrxVideoProcessor2 (the first choice)
// and IVrxVideoProcessor, the same three operations at different slots.
// Convert scales the whole of src to the size of dst; Blit copies the whole
// of src into dst at the rectangle; Fill repeats a 32-bit value over dst.
#pragma once

#include "vrx/vrx_slots.h"

struct IVrxImage;

// Slots 3 to 31 are placeholders that keep Convert at slot 32 and Blit at 33. Adding or removing
// one moves every later operation onto a different entry of the engine's table. No UnusedN slot
// may be called.
struct IVrxVideoProcessor2 : public IUnknown {
    VRX_UNUSED_SLOT(3);
    VRX_UNUSED_SLOT(4);
    VRX_UNUSED_SLOT(5);
    VRX_UNUSED_SLOT(6);
    VRX_UNUSED_SLOT(7);
    VRX_UNUSED_SLOT(8);
    VRX_UNUSED_SLOT(9);
    VRX_UNUSED_SLOT(10);
    VRX_UNUSED_SLOT(11);
    VRX_UNUSED_SLOT(12);
    VRX_UNUSED_SLOT(13);
    VRX_UNUSED_SLOT(14);
    VRX_UNUSED_SLOT(15);
    VRX_UNUSED_SLOT(16);
    VRX_UNUSED_SLOT(17);
    VRX_UNUSED_SLOT(18);
    VRX_UNUSED_SLOT(19);
    VRX_UNUSED_SLOT(20);
    VRX_UNUSED_SLOT(21);
    VRX_UNUSED_SLOT(22);
    VRX_UNUSED_SLOT(23);
    VRX_UNUSED_SLOT(24);
    VRX_UNUSED_SLOT(25);
    VRX_UNUSED_SLOT(26);
    VRX_UNUSED_SLOT(27);
    VRX_UNUSED_SLOT(28);
    VRX_UNUSED_SLOT(29);
    VRX_UNUSED_SLOT(30);
    VRX_UNUSED_SLOT(31);
    virtual HRESULT STDMETHODCALLTYPE Convert(IVrxImage* src, IVrxImage* dst) = 0;  // 32
    // Comes right after Convert; rect places src within dst, and flags is passed as 0.
    virtual HRESULT STDMETHODCALLTYPE Blit(DWORD flags /* 0 */, IVrxImage* src, const RECT* rect,
                                           IVrxImage* dst) = 0;                      // 33
    // Seven placeholders, 34 to 40, keep Fill at slot 41, eight slots after Blit.
    VRX_UNUSED_SLOT(34);
    VRX_UNUSED_SLOT(35);
    VRX_UNUSED_SLOT(36);
    VRX_UNUSED_SLOT(37);
    VRX_UNUSED_SLOT(38);
    VRX_UNUSED_SLOT(39);
    VRX_UNUSED_SLOT(40);
    // value is written as a 32-bit pattern over all of dst; flags is passed as 0.
    virtual HRESULT STDMETHODCALLTYPE Fill(DWORD value, DWORD flags /* 0 */,
                                           IVrxImage* dst) = 0;                      // 41
};

// Same operations as IVrxVideoProcessor2, at slots 20, 21 and 29. Twelve fewer placeholders come
// before Convert (32 - 20), and the gap from Blit to Fill is eight in both interfaces.
struct IVrxVideoProcessor : public IUnknown {
    VRX_UNUSED_SLOT(3);
    VRX_UNUSED_SLOT(4);
    VRX_UNUSED_SLOT(5);
    VRX_UNUSED_SLOT(6);
    VRX_UNUSED_SLOT(7);
    VRX_UNUSED_SLOT(8);
    VRX_UNUSED_SLOT(9);
    VRX_UNUSED_SLOT(10);
    VRX_UNUSED_SLOT(11);
    VRX_UNUSED_SLOT(12);
    VRX_UNUSED_SLOT(13);
    VRX_UNUSED_SLOT(14);
    VRX_UNUSED_SLOT(15);
    VRX_UNUSED_SLOT(16);
    VRX_UNUSED_SLOT(17);
    VRX_UNUSED_SLOT(18);
    VRX_UNUSED_SLOT(19);
    // Same arguments as slot 32 of IVrxVideoProcessor2. Only the slot differs, so code using one
    // interface must never call through the other's pointer.
    virtual HRESULT STDMETHODCALLTYPE Convert(IVrxImage* src, IVrxImage* dst) = 0;  // 20
    virtual HRESULT STDMETHODCALLTYPE Blit(DWORD flags /* 0 */, IVrxImage* src, const RECT* rect,
                                           IVrxImage* dst) = 0;                      // 21
    VRX_UNUSED_SLOT(22);
    VRX_UNUSED_SLOT(23);
    VRX_UNUSED_SLOT(24);
    VRX_UNUSED_SLOT(25);
    VRX_UNUSED_SLOT(26);
    VRX_UNUSED_SLOT(27);
    VRX_UNUSED_SLOT(28);
    virtual HRESULT STDMETHODCALLTYPE Fill(DWORD value, DWORD flags /* 0 */,
                                           IVrxImage* dst) = 0;                      // 29
};
