// Loads an in-process COM library by itself, without the system's COM
// registration: finds the file, loads it, takes the class factory from its
// DllGetClassObject and asks its DllCanUnloadNow before freeing it.
//
// TLoader is the loader class derived from the template: each derived loader
// gets its own process-wide module handle and entries, shared by every object
// of that class.
//
// In the Maya 2008 deliverable (VRX_MAYA2008) the same code sits in
// CVrxComLoaderImpl<TLoader>, under an abstract CVrxComLoader that declares
// GetClassFactory, Load, CreateInstance and CreateClassInstance.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "loader/win32_status.h"

typedef HRESULT(STDAPICALLTYPE* DllGetClassObjectFn)(REFCLSID clsid, REFIID iid, void** out);
typedef HRESULT(STDAPICALLTYPE* DllCanUnloadNowFn)();

// Stands in for a library's missing DllCanUnloadNow: such a library is never freed.
inline HRESULT STDAPICALLTYPE NeverUnloadNow() { return S_FALSE; }

inline constexpr IID kIidClassFactory =
    {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

#if VRX_MAYA2008

class CVrxComLoader {
public:
    virtual ~CVrxComLoader() = default;
    virtual HRESULT GetClassFactory(IClassFactory** out) = 0;
    virtual HRESULT Load() = 0;
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
    virtual HRESULT CreateClassInstance(REFCLSID clsid, IUnknown* outer, REFIID iid,
                                        void** out) = 0;
};
#define VRX_COM_LOADER_IMPL CVrxComLoaderImpl
#define VRX_COM_LOADER_IMPL_BASE : public CVrxComLoader
#define VRX_COM_LOADER_OVERRIDE override

#else

#define VRX_COM_LOADER_IMPL CVrxComLoader
#define VRX_COM_LOADER_IMPL_BASE
#define VRX_COM_LOADER_OVERRIDE

#endif

template <class TLoader>
class VRX_COM_LOADER_IMPL VRX_COM_LOADER_IMPL_BASE {
public:
    VRX_COM_LOADER_IMPL() = default;
    VRX_COM_LOADER_IMPL(const VRX_COM_LOADER_IMPL&) = delete;
    VRX_COM_LOADER_IMPL& operator=(const VRX_COM_LOADER_IMPL&) = delete;

    // The library's main class.
    virtual const CLSID* GetClsid() = 0;
    // The file name tried first, through the normal library search.
    virtual const wchar_t* GetDllName() = 0;
    // Called right after the first load attempt.
    virtual void ReleaseDllName() {}
    // The path tried when the first attempt fails.
    virtual const wchar_t* GetAltDllName() { return GetDllName(); }
    // Called right after the second load attempt.
    virtual void ReleaseAltDllName() { ReleaseDllName(); }
    // Around LoadModule; no loader locks.
    virtual void Lock() {}
    virtual void Unlock() {}

#if VRX_MAYA2008
    ~VRX_COM_LOADER_IMPL() override { ReleaseFactoryAndLibrary(); }
    HRESULT GetClassFactory(IClassFactory** out) override;
#else
    virtual ~VRX_COM_LOADER_IMPL() { ReleaseFactoryAndLibrary(); }
#endif
    // Runs LoadModule once and keeps its result, failure included.
    virtual HRESULT Load() VRX_COM_LOADER_OVERRIDE;
    // CreateInstance on the loader's own class factory.
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) VRX_COM_LOADER_OVERRIDE;
    // CreateInstance on a temporary class factory of any class of the library.
    virtual HRESULT CreateClassInstance(REFCLSID clsid, IUnknown* outer, REFIID iid,
                                        void** out) VRX_COM_LOADER_OVERRIDE;

    HRESULT LoadModule();
#if !VRX_MAYA2008
    HRESULT GetClassFactory(IClassFactory** out);
#endif

protected:
    // The release steps shared by the destructor and an early release: the
    // factory goes, and the library is freed when it says it may be.
    void ReleaseFactoryAndLibrary();

    // The GetCoreInterface of each derived loader, for its own main interface:
    // the class factory itself answers for it, and stays held.
    template <class TMain>
    HRESULT TakeMainInterface(REFIID iid, TMain** main);

    IClassFactory* m_classFactory = nullptr;
    HRESULT m_loadState = 1;  // 1: no load tried yet

    static inline HMODULE s_module = nullptr;
    static inline DllGetClassObjectFn s_dllGetClassObject = nullptr;
    static inline DllCanUnloadNowFn s_dllCanUnloadNow = nullptr;
};

// The base of the concrete loaders in either arrangement.
template <class TLoader>
using VrxComLoaderBase = VRX_COM_LOADER_IMPL<TLoader>;

template <class TLoader>
HRESULT VRX_COM_LOADER_IMPL<TLoader>::LoadModule()
{
    Lock();
    if (s_module) {
        Unlock();
        return S_OK;
    }
    s_module = LoadLibraryW(GetDllName());
    ReleaseDllName();
    if (!s_module) {
        s_module = LoadLibraryW(GetAltDllName());
        ReleaseAltDllName();
    }
    HRESULT result;
    if (!s_module) {
        result = StatusFromWin32Error(GetLastError(), kStatusDllNotFound);
    } else {
        s_dllGetClassObject = reinterpret_cast<DllGetClassObjectFn>(
            reinterpret_cast<void*>(GetProcAddress(s_module, "DllGetClassObject")));
        result = s_dllGetClassObject ? S_OK
                                     : StatusFromWin32Error(GetLastError(), kStatusInvalidDll);
        s_dllCanUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(
            reinterpret_cast<void*>(GetProcAddress(s_module, "DllCanUnloadNow")));
        if (!s_dllCanUnloadNow) s_dllCanUnloadNow = NeverUnloadNow;
    }
    if (result == S_OK) {
        Unlock();
        return S_OK;
    }
    if (s_module) FreeLibrary(s_module);
    s_module = nullptr;
    s_dllGetClassObject = nullptr;
    s_dllCanUnloadNow = nullptr;
    Unlock();
    return result;
}

template <class TLoader>
HRESULT VRX_COM_LOADER_IMPL<TLoader>::GetClassFactory(IClassFactory** out)
{
    if (!m_classFactory) {
        HRESULT hr = LoadModule();
        if (FAILED(hr)) return hr;
        hr = s_dllGetClassObject(*GetClsid(), kIidClassFactory,
                                 reinterpret_cast<void**>(&m_classFactory));
        if (FAILED(hr)) {
            m_classFactory = nullptr;
            return hr;
        }
    }
    if (out) {
        m_classFactory->AddRef();
        *out = m_classFactory;
    }
    return S_OK;
}

template <class TLoader>
HRESULT VRX_COM_LOADER_IMPL<TLoader>::Load()
{
    if (m_loadState == 1) m_loadState = LoadModule();
    return m_loadState;
}

template <class TLoader>
HRESULT VRX_COM_LOADER_IMPL<TLoader>::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    HRESULT hr = GetClassFactory(nullptr);
    if (FAILED(hr)) return hr;
    return m_classFactory->CreateInstance(outer, iid, out);
}

template <class TLoader>
HRESULT VRX_COM_LOADER_IMPL<TLoader>::CreateClassInstance(REFCLSID clsid, IUnknown* outer,
                                                          REFIID iid, void** out)
{
    HRESULT hr = LoadModule();
    if (FAILED(hr)) return hr;
    IClassFactory* factory = nullptr;
    hr = s_dllGetClassObject(clsid, kIidClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, iid, out);
    factory->Release();
    return hr;
}

template <class TLoader>
void VRX_COM_LOADER_IMPL<TLoader>::ReleaseFactoryAndLibrary()
{
    if (m_classFactory) {
        m_classFactory->Release();
        m_classFactory = nullptr;
    }
    // Freeing leaves the entries as they are: the next LoadModule sets all three.
    if (s_module && s_dllCanUnloadNow() == S_OK) {
        FreeLibrary(s_module);
        s_module = nullptr;
    }
}

template <class TLoader>
template <class TMain>
HRESULT VRX_COM_LOADER_IMPL<TLoader>::TakeMainInterface(REFIID iid, TMain** main)
{
    if (*main) return S_OK;
    HRESULT hr = GetClassFactory(nullptr);
    if (FAILED(hr)) return hr;
    m_classFactory->AddRef();
    hr = m_classFactory->QueryInterface(iid, reinterpret_cast<void**>(main));
    m_classFactory->Release();
    if (FAILED(hr)) *main = nullptr;
    return hr;
}

#undef VRX_COM_LOADER_IMPL
#undef VRX_COM_LOADER_IMPL_BASE
#undef VRX_COM_LOADER_OVERRIDE
