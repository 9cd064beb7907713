// The loader of the core engine "VrxCore.DLL": the converter's only road to
// images and core objects. One process-wide object, g_coreLoader, made by the
// runtime's static initialisation; it loads the library at the first request.
#pragma once

#include "loader/vrx_com_loader.h"
#include "vrx/ivrx_core.h"

struct IVrxFormat;
struct IVrxImage;

class CVrxCoreLoader : public VrxComLoaderBase<CVrxCoreLoader> {
public:
    CVrxCoreLoader() = default;
    ~CVrxCoreLoader() override;

    const CLSID* GetClsid() override;
    const wchar_t* GetDllName() override;
    // Frees the alternate path buffer.
    void ReleaseDllName() override;
    // The core engine's installation directory from the registry followed by
    // "VrxCore.DLL", else the plain "VrxCore.DLL".
    const wchar_t* GetAltDllName() override;

    // Makes sure the main interface is held.
    HRESULT GetCoreInterface();
    // A core object of that class; (file, line) tag the creation. When
    // "VrxCore.DLL" refuses, the object is asked of "VrxCoreEng.DLL".
    HRESULT CreateObject(const char* file, int line, const CLSID* clsid, void** out);
    // IVrxCore::CreateImage; every caller passes flag 1.
    HRESULT CreateImage(IVrxFormat* format, int flag, IVrxImage** out);

    // The destructor's steps on a loader that stays usable: main interface,
    // path buffer and class factory go, and the library is freed when it
    // allows. A later request loads it again.
    void ReleaseCore();

    // The further slots of the main interface, passed through unchanged.
    HRESULT CoreOp6(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d);
    HRESULT CoreOp7(ULONG_PTR a, ULONG_PTR b);
    HRESULT CoreOp8(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d, ULONG_PTR e);
    HRESULT CoreOp10(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d, ULONG_PTR e, ULONG_PTR f);
    HRESULT CoreOp11(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d);
    HRESULT CoreOp12(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c);
    HRESULT CoreOp13(ULONG_PTR a);
    HRESULT CoreOp14(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c);
    HRESULT CoreOp15(ULONG_PTR a);

private:
    void ReleaseCoreInterface();
    void FreeAltPath();

    IVrxCore* m_core = nullptr;
    wchar_t* m_altPath = nullptr;  // set only while LoadModule runs
};

extern CVrxCoreLoader g_coreLoader;
