#include "loader/vrx_core_loader.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "loader/vrx_core_eng_loader.h"
#include "vrx/vrx_ids.h"

CVrxCoreLoader g_coreLoader;

namespace {

const wchar_t kCoreDllName[] = L"VrxCore.DLL";

#if VRX_MAYA2008
const wchar_t kCoreInstallKey[] = L"SOFTWARE\\Quorvex\\Vexil\\5.00\\Installation\\Vexil Core";
#else
const wchar_t kCoreInstallKey[] = L"SOFTWARE\\Quorvex\\Vexil\\4.00\\Installation\\Vexil Core";
#endif

// "DestDir" followed by the library's file name, in a buffer of our own; NULL
// when the value is missing, of another type than REG_SZ, unreadable or empty.
// A registry string need not end in a NUL nor have an even byte count: the
// directory is the characters read up to the first NUL, never more, and the
// buffer holds exactly that, a separator, the file name and the terminator.
// An empty value counts as missing rather than naming the root of a drive.
wchar_t* ReadCoreDllPath(HKEY key)
{
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(key, L"DestDir", nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return nullptr;
    const size_t valueChars = (static_cast<size_t>(bytes) + 1) / sizeof(wchar_t);
    const size_t nameChars = wcslen(kCoreDllName);
    wchar_t* path = static_cast<wchar_t*>(calloc(valueChars + 1 + nameChars + 1, sizeof(wchar_t)));
    if (!path) return nullptr;
    DWORD readBytes = bytes;  // a value that grew meanwhile fails the read instead of overrunning
    if (RegQueryValueExW(key, L"DestDir", nullptr, nullptr, reinterpret_cast<BYTE*>(path),
                         &readBytes) != ERROR_SUCCESS) {
        free(path);
        return nullptr;
    }
    size_t length = wcsnlen(path, readBytes / sizeof(wchar_t));
    if (length == 0) {
        free(path);
        return nullptr;
    }
    if (path[length - 1] != L'\\') path[length++] = L'\\';
    memcpy(path + length, kCoreDllName, (nameChars + 1) * sizeof(wchar_t));
    return path;
}

}  // namespace

CVrxCoreLoader::~CVrxCoreLoader()
{
    ReleaseCoreInterface();
    FreeAltPath();
}

const CLSID* CVrxCoreLoader::GetClsid() { return &CLSID_VrxCore; }

const wchar_t* CVrxCoreLoader::GetDllName() { return kCoreDllName; }

void CVrxCoreLoader::ReleaseDllName() { FreeAltPath(); }

const wchar_t* CVrxCoreLoader::GetAltDllName()
{
    if (m_altPath) return m_altPath;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kCoreInstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return kCoreDllName;
    m_altPath = ReadCoreDllPath(key);
    RegCloseKey(key);
    return m_altPath ? m_altPath : kCoreDllName;
}

HRESULT CVrxCoreLoader::GetCoreInterface() { return TakeMainInterface(IID_IVrxCore, &m_core); }

HRESULT CVrxCoreLoader::CreateObject(const char* file, int line, const CLSID* clsid, void** out)
{
    HRESULT hr = GetCoreInterface();
    if (FAILED(hr)) return hr;
    hr = m_core->CreateObject(file, line, nullptr, *clsid, out);
    if (SUCCEEDED(hr)) return hr;
    // The second library lives only for this request.
    CVrxCoreEngLoader engLoader;
    return engLoader.CreateObject(file, line, clsid, out);
}

HRESULT CVrxCoreLoader::CreateImage(IVrxFormat* format, int flag, IVrxImage** out)
{
    HRESULT hr = GetCoreInterface();
    if (FAILED(hr)) return hr;
    return m_core->CreateImage(format, flag, out);
}

void CVrxCoreLoader::ReleaseCore()
{
    ReleaseCoreInterface();
    FreeAltPath();
    ReleaseFactoryAndLibrary();
}

void CVrxCoreLoader::ReleaseCoreInterface()
{
    if (m_core) {
        m_core->Release();
        m_core = nullptr;
    }
}

void CVrxCoreLoader::FreeAltPath()
{
    free(m_altPath);
    m_altPath = nullptr;
}

HRESULT CVrxCoreLoader::CoreOp6(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d)
{
    HRESULT hr = GetCoreInterface();
    return FAILED(hr) ? hr : m_core->Op6(a, b, c, d);
}

HRESULT CVrxCoreLoader::CoreOp7(ULONG_PTR a, ULONG_PTR b)
{
    HRESULT hr = GetCoreInterface();
    return FAILED(hr) ? hr : m_core->Op7(a, b);
}

HRESULT CVrxCoreLoader::CoreOp8(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d, ULONG_PTR e)
{
    HRESULT hr = GetCoreInterface();
    return FAILED(hr) ? hr : m_core->Op8(a, b, c, d, e);
}

HRESULT CVrxCoreLoader::CoreOp10(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d, ULONG_PTR e,
                                 ULONG_PTR f)
{
    HRESULT hr = GetCoreInterface();
    return FAILED(hr) ? hr : m_core->Op10(a, b, c, d, e, f);
}

HRESULT CVrxCoreLoader::CoreOp11(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d)
{
    HRESULT hr = GetCoreInterface();
    return FAILED(hr) ? hr : m_core->Op11(a, b, c, d);
}

HRESULT CVrxCoreLoader::CoreOp12(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c)
{
    HRESULT hr = GetCoreInterface();
    return FAILED(hr) ? hr : m_core->Op12(a, b, c);
}

HRESULT CVrxCoreLoader::CoreOp13(ULONG_PTR a)
{
    HRESULT hr = GetCoreInterface();
    return FAILED(hr) ? hr : m_core->Op13(a);
}

HRESULT CVrxCoreLoader::CoreOp14(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c)
{
    HRESULT hr = GetCoreInterface();
    return FAILED(hr) ? hr : m_core->Op14(a, b, c);
}

HRESULT CVrxCoreLoader::CoreOp15(ULONG_PTR a)
{
    HRESULT hr = GetCoreInterface();
    return FAILED(hr) ? hr : m_core->Op15(a);
}
