#include "loader/vrx_core_eng_loader.h"

#include "vrx/vrx_ids.h"

CVrxCoreEngLoader::~CVrxCoreEngLoader()
{
    if (m_coreEng) {
        m_coreEng->Release();
        m_coreEng = nullptr;
    }
}

const CLSID* CVrxCoreEngLoader::GetClsid() { return &CLSID_VrxCoreEng; }

const wchar_t* CVrxCoreEngLoader::GetDllName() { return L"VrxCoreEng.DLL"; }

// Where the library lies beside a development build of the core engine.
const wchar_t* CVrxCoreEngLoader::GetAltDllName() { return L"../../../WIN32/Release/VrxCoreEng.DLL"; }

HRESULT CVrxCoreEngLoader::GetCoreInterface()
{
    if (m_coreEng) return S_OK;
    HRESULT hr = GetClassFactory(nullptr);
    if (FAILED(hr)) return hr;
    // The class factory itself answers for the main interface.
    m_classFactory->AddRef();
    hr = m_classFactory->QueryInterface(IID_IVrxCoreEng, reinterpret_cast<void**>(&m_coreEng));
    m_classFactory->Release();
    if (FAILED(hr)) m_coreEng = nullptr;
    return hr;
}

HRESULT CVrxCoreEngLoader::CreateObject(const char* file, int line, const CLSID* clsid, void** out)
{
    HRESULT hr = GetCoreInterface();
    if (FAILED(hr)) return hr;
    return m_coreEng->CreateObject(file, line, nullptr, *clsid, out);
}
