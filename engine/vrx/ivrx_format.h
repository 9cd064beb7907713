// The describing object of an image: size, active rectangle, pixel aspect,
// rate, scan type, FourCC and bit count. Cloned to make new images.
#pragma once

#include "rational.h"
#include "vrx/vrx_slots.h"

struct IVrxFormat : public IUnknown {
    VRX_UNUSED_SLOT(3);
    // 4-6: each returns its argument, filled.
    virtual SIZE* STDMETHODCALLTYPE GetSize(SIZE* size) = 0;
    virtual RECT* STDMETHODCALLTYPE GetRect(RECT* rect) = 0;
    virtual int* STDMETHODCALLTYPE GetAspect(int* aspect /* [2]: x, y */) = 0;
    VRX_UNUSED_SLOT(7);
    VRX_UNUSED_SLOT(8);
    virtual HRESULT STDMETHODCALLTYPE GetRate(Rational* rate) = 0;  // 9
    virtual int STDMETHODCALLTYPE GetScanType() = 0;                // 10: 2 is progressive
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
    virtual HRESULT STDMETHODCALLTYPE SetBitCount(int bitCount) = 0;                     // 21
    virtual HRESULT STDMETHODCALLTYPE SetSize(int cx, int cy) = 0;                       // 22
    virtual HRESULT STDMETHODCALLTYPE SetRect(int left, int top, int right, int bottom) = 0;  // 23
    virtual HRESULT STDMETHODCALLTYPE SetAspect(int x, int y) = 0;                       // 24
    VRX_UNUSED_SLOT(25);
    virtual HRESULT STDMETHODCALLTYPE SetFourCC(DWORD fourcc) = 0;                       // 26
    VRX_UNUSED_SLOT(27);
    virtual HRESULT STDMETHODCALLTYPE SetScanType(int scanType) = 0;                     // 28
    VRX_UNUSED_SLOT(29);
    VRX_UNUSED_SLOT(30);
    VRX_UNUSED_SLOT(31);
    VRX_UNUSED_SLOT(32);
    VRX_UNUSED_SLOT(33);
    VRX_UNUSED_SLOT(34);
    VRX_UNUSED_SLOT(35);
    VRX_UNUSED_SLOT(36);
    VRX_UNUSED_SLOT(37);
    virtual HRESULT STDMETHODCALLTYPE Clone(IVrxFormat** out) = 0;  // 38: an independent copy
};
