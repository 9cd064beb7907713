// The core engine's main interface, obtained from the class factory of
// "VrxCore.DLL" by QueryInterface(IID_IVrxCore).
#pragma once

#include "vrx/vrx_slots.h"

struct IVrxFormat;
struct IVrxImage;

struct IVrxCore : public IUnknown {
    VRX_UNUSED_SLOT(3);
    VRX_UNUSED_SLOT(4);
    // 5: a new object of the class; (file, line) tag the creation; outer is NULL.
    virtual HRESULT STDMETHODCALLTYPE CreateObject(const char* file, int line, IUnknown* outer,
                                                   REFCLSID clsid, void** out) = 0;
    // 6 to 8 and 10 to 15 are known only by their argument counts: the loader
    // passes them through unchanged.
    virtual HRESULT STDMETHODCALLTYPE Op6(ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR) = 0;
    virtual HRESULT STDMETHODCALLTYPE Op7(ULONG_PTR, ULONG_PTR) = 0;
    virtual HRESULT STDMETHODCALLTYPE Op8(ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR,
                                          ULONG_PTR) = 0;
    // 9: a new image of the format's size, rectangle, aspect, FourCC and bit
    // count; flag is always 1; the caller may release the format at once.
    virtual HRESULT STDMETHODCALLTYPE CreateImage(IVrxFormat* format, int flag,
                                                  IVrxImage** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE Op10(ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR,
                                           ULONG_PTR) = 0;
    virtual HRESULT STDMETHODCALLTYPE Op11(ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR) = 0;
    virtual HRESULT STDMETHODCALLTYPE Op12(ULONG_PTR, ULONG_PTR, ULONG_PTR) = 0;
    virtual HRESULT STDMETHODCALLTYPE Op13(ULONG_PTR) = 0;
    virtual HRESULT STDMETHODCALLTYPE Op14(ULONG_PTR, ULONG_PTR, ULONG_PTR) = 0;
    virtual HRESULT STDMETHODCALLTYPE Op15(ULONG_PTR) = 0;
};
