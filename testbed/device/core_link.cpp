/*
 * Finds the core engine's creation exports on first use. VrxCore.DLL is loaded once under
 * InitOnceExecuteOnce, by the normal search first and then from this library's own folder, and its
 * three entry points are kept in one static table. The Core* wrappers forward to those entries and
 * return E_NOTIMPL when the library or an export was not found.
 */
#include "core_link.h"

#include <string>

namespace {

struct CoreEntries {
    TestbedCreateFormatFn createFormat;
    TestbedCreateImageWithPitchFn createImage;
    TestbedCreateBufferFn createBuffer;
};

// This library's own folder, with a trailing backslash.
std::wstring OwnFolder()
{
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnFolder), &self);
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    // A path that fills the whole buffer may be cut off, so it is treated as empty. Then
    // find_last_of gives npos, npos + 1 is 0, and the folder comes out empty.
    std::wstring folder(path, n < MAX_PATH ? n : 0);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

template <class Fn>
Fn Entry(HMODULE module, const char* name)
{
    // Casts through void* to turn GetProcAddress's result into the wanted function type; a missing
    // export gives NULL.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

BOOL CALLBACK LoadCore(PINIT_ONCE, PVOID, PVOID* context)
{
    // Static, so an entry stays NULL when the library or its export is missing.
    static CoreEntries entries;
    HMODULE core = LoadLibraryW(L"VrxCore.DLL");
    if (!core) core = LoadLibraryW((OwnFolder() + L"VrxCore.DLL").c_str());
    if (core) {
        entries.createFormat = Entry<TestbedCreateFormatFn>(core, "TestbedCreateFormat");
        entries.createImage = Entry<TestbedCreateImageWithPitchFn>(core, "TestbedCreateImageWithPitch");
        entries.createBuffer = Entry<TestbedCreateBufferFn>(core, "TestbedCreateBuffer");
    }
    *context = &entries;
    // Returns TRUE even when loading fails, so the one-time step is never retried and every caller
    // gets the same table.
    return TRUE;
}

const CoreEntries& Core()
{
    static INIT_ONCE once = INIT_ONCE_STATIC_INIT;
    void* entries = nullptr;
    InitOnceExecuteOnce(&once, LoadCore, nullptr, &entries);
    // Every call returns the same table, filled by the first call.
    return *static_cast<const CoreEntries*>(entries);
}

}  // namespace

HRESULT CoreCreateFormat(const TestbedFormatDesc& desc, IVrxFormat** out)
{
    auto fn = Core().createFormat;
    return fn ? fn(&desc, out) : E_NOTIMPL;
}

HRESULT CoreCreateImage(IVrxFormat* format, bool withKeyPlane, int pitch, IVrxImage** out)
{
    auto fn = Core().createImage;
    return fn ? fn(format, withKeyPlane ? 1 : 0, pitch, out) : E_NOTIMPL;
}

HRESULT CoreCreateBuffer(DWORD size, IVrxBuffer** out)
{
    auto fn = Core().createBuffer;
    return fn ? fn(size, out) : E_NOTIMPL;
}
