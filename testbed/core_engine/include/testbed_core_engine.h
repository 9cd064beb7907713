// Test side of the testbed core engine: reaches a loaded testbed library's
// control exports through GetProcAddress. Header only; everything it
// allocates belongs to the test's own module.
//
// TestbedCoreEngine holds the library (LoadLibraryW) while it lives, so that
// counts, chosen failures and the log outlast the plug-in's own loads and
// frees. A test that checks whether the plug-in freed the library must not
// hold one; TestbedLiveObjectsIfLoaded looks without holding.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testbed_control.h"

class TestbedCoreEngine {
public:
    // A file name (found the usual way, or the loaded library of that name)
    // or a path.
    explicit TestbedCoreEngine(const wchar_t* library = L"VrxCore.DLL")
        : module_(LoadLibraryW(library))
    {
    }
    ~TestbedCoreEngine()
    {
        if (module_) FreeLibrary(module_);
    }
    TestbedCoreEngine(const TestbedCoreEngine&) = delete;
    TestbedCoreEngine& operator=(const TestbedCoreEngine&) = delete;

    bool loaded() const { return module_ != nullptr; }
    HMODULE module() const { return module_; }

    LONG LiveObjects(int kind = TestbedKindAll) const
    {
        return Entry<TestbedLiveObjectsFn>("TestbedLiveObjects")(kind);
    }
    void FailNext(TestbedCall call, int count = 1, HRESULT status = E_FAIL) const
    {
        Entry<TestbedFailNextFn>("TestbedFailNext")(call, count, status);
    }
    // The first `skip` calls succeed, the next `count` fail (count < 0: every one).
    void FailAfter(TestbedCall call, int skip, int count = 1, HRESULT status = E_FAIL) const
    {
        Entry<TestbedFailAfterFn>("TestbedFailAfter")(call, skip, count, status);
    }
    void SetGarbageOnFailure(bool on) const
    {
        Entry<TestbedSetGarbageOnFailureFn>("TestbedSetGarbageOnFailure")(on ? 1 : 0);
    }
    void SetKeyPlanes(bool on) const { Entry<TestbedSetKeyPlanesFn>("TestbedSetKeyPlanes")(on ? 1 : 0); }
    void SetNewImageLayout(int extraPitch, int pixelFill) const
    {
        Entry<TestbedSetNewImageLayoutFn>("TestbedSetNewImageLayout")(extraPitch, pixelFill);
    }
    void Reset() const { Entry<TestbedResetFn>("TestbedReset")(); }
    void ClearCallLog() const { Entry<TestbedCallLogClearFn>("TestbedCallLogClear")(); }
    // withGeometry: each line followed by " | " and its geometry, where it has one.
    std::vector<std::string> CallLog(bool withGeometry = false) const
    {
        std::vector<std::string> lines;
        const int n = Entry<TestbedCallLogCountFn>("TestbedCallLogCount")();
        auto entry = Entry<TestbedCallLogEntryFn>("TestbedCallLogEntry");
        auto geometry = Entry<TestbedCallLogGeometryFn>("TestbedCallLogGeometry");
        for (int i = 0; i < n; ++i) {
            char line[256];
            if (entry(i, line, sizeof line) < 0) continue;
            lines.emplace_back(line);
            char extra[256];
            if (withGeometry && geometry(i, extra, sizeof extra) > 0)
                lines.back() += std::string(" | ") + extra;
        }
        return lines;
    }

    HRESULT CreateFormat(const TestbedFormatDesc& desc, IVrxFormat** out) const
    {
        return Entry<TestbedCreateFormatFn>("TestbedCreateFormat")(&desc, out);
    }
    HRESULT CreateImage(IVrxFormat* format, bool withKeyPlane, IVrxImage** out) const
    {
        return Entry<TestbedCreateImageFn>("TestbedCreateImage")(format, withKeyPlane ? 1 : 0, out);
    }
    HRESULT CreateImageWithPitch(IVrxFormat* format, bool withKeyPlane, int pitch,
                                 IVrxImage** out) const
    {
        return Entry<TestbedCreateImageWithPitchFn>("TestbedCreateImageWithPitch")(
            format, withKeyPlane ? 1 : 0, pitch, out);
    }
    HRESULT CreateBuffer(DWORD size, IVrxBuffer** out) const
    {
        return Entry<TestbedCreateBufferFn>("TestbedCreateBuffer")(size, out);
    }

    // Any export, e.g. "DllGetClassObject"; NULL when there is none.
    template <class Fn>
    Fn Entry(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }

private:
    HMODULE module_;
};

// A format description: the whole picture active, square pixels, 30000/1001
// progressive.
inline TestbedFormatDesc TestbedFormat(int width, int height, DWORD fourcc, int bitCount)
{
    TestbedFormatDesc desc = {};
    desc.width = width;
    desc.height = height;
    desc.rect = RECT{0, 0, width, height};
    desc.aspectX = 1;
    desc.aspectY = 1;
    desc.rateNum = 30000;
    desc.rateDen = 1001;
    desc.scanType = 2;
    desc.fourcc = fourcc;
    desc.bitCount = bitCount;
    return desc;
}

// Live objects of a loaded testbed library found by name, without taking a
// reference on it; 0 when no such library is loaded.
inline LONG TestbedLiveObjectsIfLoaded(const wchar_t* library, int kind = TestbedKindAll)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module) return 0;
    auto fn = reinterpret_cast<TestbedLiveObjectsFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "TestbedLiveObjects")));
    return fn ? fn(kind) : 0;
}

// A GUID as the call log writes it.
inline std::string TestbedGuidText(REFGUID g)
{
    char text[39];
    snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
             g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}
