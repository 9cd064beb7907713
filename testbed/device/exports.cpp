// The library's COM entries: the two device-enumerator classes, unloading,
// and registration in the current prefix (regsvr32).
#include <objbase.h>

#include <string>

#include "class_factory.h"
#include "device_state.h"
#include "vrx/vrx_ids.h"

namespace {

// Set in DllMain at process attach; DllRegisterServer reads it to find this file's own path.
HMODULE g_module;

// "CLSID\{...}" of each class.
std::wstring ClassKey(REFCLSID clsid)
{
    char text[39];
    DeviceGuidText(clsid, text);
    // text + 38 leaves out the NUL; each ASCII character is widened to one wchar_t.
    return L"CLSID\\" + std::wstring(text, text + 38);
}

HRESULT RegisterClass(REFCLSID clsid, const std::wstring& path)
{
    HKEY key = nullptr;
    // Creates the key, and any missing parent keys, under HKEY_CLASSES_ROOT; this needs write
    // access there.
    LONG rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, (ClassKey(clsid) + L"\\InprocServer32").c_str(),
                              0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
    static const wchar_t kBoth[] = L"Both";
    rc = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                        static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    if (rc == ERROR_SUCCESS)
        rc = RegSetValueExW(key, L"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(kBoth),
                            sizeof kBoth);
    RegCloseKey(key);
    // When both writes succeed, ERROR_SUCCESS maps to S_OK.
    return HRESULT_FROM_WIN32(rc);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        // Turns off thread attach and detach notifications, which this module does not handle.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    const bool first = IsEqualGUID(clsid, CLSID_VrxDeviceEnum);
    if (!first && !IsEqualGUID(clsid, CLSID_VrxDeviceEnum2)) return CLASS_E_CLASSNOTAVAILABLE;
    // Passes true for the second class. The QueryInterface adds the reference handed out and
    // Release drops the creation reference, so when QueryInterface fails the factory is freed.
    ClassFactory* factory = ClassFactory::Create(!first);
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

// The library may go when nothing of it is alive and nobody locks it.
STDAPI DllCanUnloadNow()
{
    return DeviceLiveCount(TestbedDeviceKindAll) == 0 && DeviceServerLocks() == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer()
{
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(g_module, path, MAX_PATH);
    // n equal to MAX_PATH means the path was cut, so registration is refused.
    if (n == 0 || n >= MAX_PATH) return E_FAIL;
    HRESULT hr = RegisterClass(CLSID_VrxDeviceEnum, path);
    // The second class is registered only when the first one succeeded.
    if (SUCCEEDED(hr)) hr = RegisterClass(CLSID_VrxDeviceEnum2, path);
    return hr;
}

STDAPI DllUnregisterServer()
{
    RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey(CLSID_VrxDeviceEnum).c_str());
    RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey(CLSID_VrxDeviceEnum2).c_str());
    // The delete results are ignored, so S_OK is returned even when a key was already missing.
    return S_OK;
}
