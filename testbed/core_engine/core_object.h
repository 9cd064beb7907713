// The library's class factory, which is also its main interface: the plug-in
// takes the factory from DllGetClassObject and QueryInterfaces it for
// IVrxCore ("VrxCore.DLL") or IVrxCoreEng ("VrxCoreEng.DLL").
#pragma once

#include <unknwn.h>

#include "ref_count.h"
#include "testbed_state.h"
#include "vrx/ivrx_core.h"
#include "vrx/ivrx_core_eng.h"

class CoreObject final : public IClassFactory, public IVrxCore, public IVrxCoreEng {
public:
    static HRESULT Create(REFIID iid, void** out);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IClassFactory: CreateInstance hands out this object's own interfaces.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

    // IVrxCore and IVrxCoreEng: the video processors by class.
    HRESULT STDMETHODCALLTYPE CreateObject(const char* file, int line, IUnknown* outer,
                                           REFCLSID clsid, void** out) override;
    // IVrxCore
    HRESULT STDMETHODCALLTYPE CreateImage(IVrxFormat* format, int flag, IVrxImage** out) override;
    // The slots known only by their argument counts are logged and answer
    // their own slot number as a success code.
    HRESULT STDMETHODCALLTYPE Op6(ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE Op7(ULONG_PTR, ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE Op8(ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE Op10(ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR,
                                   ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE Op11(ULONG_PTR, ULONG_PTR, ULONG_PTR, ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE Op12(ULONG_PTR, ULONG_PTR, ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE Op13(ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE Op14(ULONG_PTR, ULONG_PTR, ULONG_PTR) override;
    HRESULT STDMETHODCALLTYPE Op15(ULONG_PTR) override;

    TESTBED_UNUSED_SLOT("IVrxCore", 3)
    TESTBED_UNUSED_SLOT("IVrxCore", 4)

private:
    CoreObject() = default;
    ~CoreObject() = default;

    // QueryInterface without the log line.
    HRESULT FindInterface(REFIID iid, void** out);

    RefCount<TestbedKindCore> m_refs;
};
