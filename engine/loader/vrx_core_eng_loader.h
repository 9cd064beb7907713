// The loader of "VrxCoreEng.DLL", which CVrxCoreLoader::CreateObject makes on
// the stack when "VrxCore.DLL" refuses to create an object.
#pragma once

#include "loader/vrx_com_loader.h"
#include "vrx/ivrx_core_eng.h"

class CVrxCoreEngLoader : public VrxComLoaderBase<CVrxCoreEngLoader> {
public:
    CVrxCoreEngLoader() = default;
    ~CVrxCoreEngLoader() override;

    const CLSID* GetClsid() override;
    const wchar_t* GetDllName() override;
    const wchar_t* GetAltDllName() override;

    // Makes sure the main interface is held.
    HRESULT GetCoreInterface();
    // IVrxCoreEng::CreateObject, without any fall-back.
    HRESULT CreateObject(const char* file, int line, const CLSID* clsid, void** out);

private:
    IVrxCoreEng* m_coreEng = nullptr;
};
