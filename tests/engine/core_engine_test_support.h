// Shared helpers of the core-engine tests: where the test runs, the core
// engine's installation key, a request through a loader, and the proof that
// no testbed object is left.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testbed_core_engine.h"
#include "vrx/ivrx_video_processor.h"
#include "vrx/vrx_ids.h"

// The folder of the running test executable, without a trailing backslash.
inline std::wstring ExeDir()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L"\\/"));
}

// The full path of a loaded library, "" when none of that name is loaded.
inline std::wstring LoadedPath(const wchar_t* name)
{
    HMODULE module = GetModuleHandleW(name);
    if (!module) return L"";
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    return std::wstring(path, n);
}

inline bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

inline std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Every test proves that each reference it took was released.
inline void ExpectNoLiveTestbedObjects()
{
    EXPECT_EQ(TestbedLiveObjectsIfLoaded(L"VrxCore.DLL"), 0) << "objects of VrxCore.DLL left";
    EXPECT_EQ(TestbedLiveObjectsIfLoaded(L"VrxCoreEng.DLL"), 0) << "objects of VrxCoreEng.DLL left";
}

// A request through a core-engine loader that reaches the library: the first
// video processor, made as the converter makes it and dropped again.
template <class Loader>
HRESULT CreateAndDropProcessor(Loader& loader)
{
    IVrxVideoProcessor2* processor = nullptr;
    const HRESULT hr = loader.CreateObject(".\\Convert", 507, &CLSID_VrxVideoProcessor2,
                                           reinterpret_cast<void**>(&processor));
    if (processor) processor->Release();
    return hr;
}

// True when `line` is in the log.
inline bool Logged(const std::vector<std::string>& log, const std::string& line)
{
    for (const std::string& entry : log)
        if (entry == line) return true;
    return false;
}

// The first log line that begins with `prefix`, "" when none.
inline std::string FirstLogged(const std::vector<std::string>& log, const std::string& prefix)
{
    for (const std::string& entry : log)
        if (entry.compare(0, prefix.size(), prefix) == 0) return entry;
    return "";
}

// The machine-wide key of the core engine's installation, in the build's own
// Wine prefix. Owns "DestDir" for the life of the object and leaves the
// registry as it found it (only keys it made empty are removed).
class CoreInstallKey {
public:
#if VRX_MAYA2008
    static constexpr const wchar_t* kPath = L"SOFTWARE\\Quorvex\\Vexil\\5.00\\Installation\\Vexil Core";
#else
    static constexpr const wchar_t* kPath = L"SOFTWARE\\Quorvex\\Vexil\\4.00\\Installation\\Vexil Core";
#endif

    CoreInstallKey() { Remove(); }
    ~CoreInstallKey() { Remove(); }
    CoreInstallKey(const CoreInstallKey&) = delete;
    CoreInstallKey& operator=(const CoreInstallKey&) = delete;

    // Exactly these bytes as "DestDir", of that type.
    void SetRaw(DWORD type, const void* data, DWORD bytes)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, L"DestDir", 0, type, static_cast<const BYTE*>(data), bytes),
                  ERROR_SUCCESS);
        DWORD storedBytes = 0;
        RegQueryValueExW(key, L"DestDir", nullptr, nullptr, nullptr, &storedBytes);
        RegCloseKey(key);
        // The registry may add a terminator of its own; the test means these bytes.
        ASSERT_EQ(storedBytes, bytes) << "the registry changed the value's size";
    }
    // A REG_SZ with its terminator.
    void SetString(const std::wstring& dir, DWORD type = REG_SZ)
    {
        SetRaw(type, dir.c_str(), static_cast<DWORD>((dir.size() + 1) * sizeof(wchar_t)));
    }
    // The key without "DestDir".
    void CreateEmpty()
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegDeleteValueW(key, L"DestDir");
        RegCloseKey(key);
    }
    void Remove()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPath, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, L"DestDir");
            RegCloseKey(key);
        }
        // Up to "SOFTWARE\Quorvex", each key that is now empty.
        std::wstring path = kPath;
        while (path.size() > wcslen(L"SOFTWARE")) {
            if (!DeleteIfEmpty(path)) break;
            path.erase(path.find_last_of(L'\\'));
        }
    }

private:
    static bool DeleteIfEmpty(const std::wstring& path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return true;  // not there: look at its parent
        DWORD subkeys = 0, values = 0;
        LONG rc = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                   &values, nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS || subkeys != 0 || values != 0) return false;
        return RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str()) == ERROR_SUCCESS;
    }
};
