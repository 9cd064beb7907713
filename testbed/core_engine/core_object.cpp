#include "core_object.h"

#include <new>

#include "image.h"
#include "main_class.h"
#include "video_processors.h"
#include "vrx/vrx_ids.h"

HRESULT CoreObject::Create(REFIID iid, void** out)
{
    CoreObject* object = new (std::nothrow) CoreObject;
    if (!object) {
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
    HRESULT hr = object->FindInterface(iid, out);
    object->Release();
    return hr;
}

HRESULT CoreObject::QueryInterface(REFIID iid, void** out)
{
    char text[39];
    TestbedLog("QueryInterface %s", FormatGuid(iid, text));
    return FindInterface(iid, out);
}

HRESULT CoreObject::FindInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory)) {
        *out = static_cast<IClassFactory*>(this);
    } else if (IsEqualGUID(iid, MainInterfaceId())) {
        HRESULT hr = TestbedTakeFailure(TestbedCallQueryMainInterface);
        if (FAILED(hr)) return hr;
        if (IsEqualGUID(iid, IID_IVrxCore))
            *out = static_cast<IVrxCore*>(this);
        else
            *out = static_cast<IVrxCoreEng*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CoreObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

ULONG CoreObject::Release()
{
    LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    return static_cast<ULONG>(refs);
}

HRESULT CoreObject::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    char text[39];
    TestbedLog("CreateInstance %s", FormatGuid(iid, text));
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return FindInterface(iid, out);
}

HRESULT CoreObject::LockServer(BOOL lock)
{
    TestbedLog("LockServer %d", lock ? 1 : 0);
    TestbedServerLock(lock != FALSE);
    return S_OK;
}

HRESULT CoreObject::CreateObject(const char* file, int line, IUnknown* outer, REFCLSID clsid,
                                 void** out)
{
    char text[39];
    TestbedLog("CreateObject %s %d %d %s", file ? file : "(null)", line, outer ? 1 : 0,
               FormatGuid(clsid, text));
    if (!out) return E_POINTER;
    *out = nullptr;
    HRESULT hr = TestbedTakeFailure(TestbedCallCreateObject);
    if (FAILED(hr)) return hr;
    if (IsEqualGUID(clsid, CLSID_VrxVideoProcessor2)) {
        hr = TestbedTakeFailure(TestbedCallCreateVideoProcessor2);
        if (FAILED(hr)) return hr;
        *out = static_cast<IVrxVideoProcessor2*>(new (std::nothrow) VideoProcessor2);
    } else if (IsEqualGUID(clsid, CLSID_VrxVideoProcessor)) {
        *out = static_cast<IVrxVideoProcessor*>(new (std::nothrow) VideoProcessor);
    } else {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CoreObject::CreateImage(IVrxFormat* format, int flag, IVrxImage** out)
{
    TestbedLog("CreateImage %d", flag);
    if (!out) return E_POINTER;
    *out = nullptr;
    HRESULT hr = TestbedTakeFailure(TestbedCallCreateImage);
    if (FAILED(hr)) return hr;
    return Image::Create(format, false, out);
}

HRESULT CoreObject::Op6(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d)
{
    TestbedLog("Op6 %lu %lu %lu %lu", a, b, c, d);
    return 6;
}

HRESULT CoreObject::Op7(ULONG_PTR a, ULONG_PTR b)
{
    TestbedLog("Op7 %lu %lu", a, b);
    return 7;
}

HRESULT CoreObject::Op8(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d, ULONG_PTR e)
{
    TestbedLog("Op8 %lu %lu %lu %lu %lu", a, b, c, d, e);
    return 8;
}

HRESULT CoreObject::Op10(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d, ULONG_PTR e,
                         ULONG_PTR f)
{
    TestbedLog("Op10 %lu %lu %lu %lu %lu %lu", a, b, c, d, e, f);
    return 10;
}

HRESULT CoreObject::Op11(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d)
{
    TestbedLog("Op11 %lu %lu %lu %lu", a, b, c, d);
    return 11;
}

HRESULT CoreObject::Op12(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c)
{
    TestbedLog("Op12 %lu %lu %lu", a, b, c);
    return 12;
}

HRESULT CoreObject::Op13(ULONG_PTR a)
{
    TestbedLog("Op13 %lu", a);
    return 13;
}

HRESULT CoreObject::Op14(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c)
{
    TestbedLog("Op14 %lu %lu %lu", a, b, c);
    return 14;
}

HRESULT CoreObject::Op15(ULONG_PTR a)
{
    TestbedLog("Op15 %lu", a);
    return 15;
}
