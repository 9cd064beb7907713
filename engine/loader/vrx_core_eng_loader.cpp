/*
 * Loads the engine library, holds its core interface and forwards object creation to it; the
 * destructor releases that interface.
 */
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

// Queries only once, because an interface that is already held returns S_OK straight away.
HRESULT CVrxCoreEngLoader::GetCoreInterface()
{
    return TakeMainInterface(IID_IVrxCoreEng, &m_coreEng);
}

HRESULT CVrxCoreEngLoader::CreateObject(const char* file, int line, const CLSID* clsid, void** out)
{
    HRESULT hr = GetCoreInterface();
    if (FAILED(hr)) return hr;
    // The CLSID is dereferenced here, so clsid must not be NULL.
    return m_coreEng->CreateObject(file, line, nullptr, *clsid, out);
}
