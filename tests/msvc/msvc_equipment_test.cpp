// The MSVC-mode build equipment: a module built by clang in MSVC mode loads,
// runs its static constructors and destructors, and its checked call tells a
// balanced callee from one that pops the wrong number of bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "pe_file.h"

namespace {

// Must match the probe's exported row layout, a result word followed by a signed stack error,
// because the probe fills an array of these.
struct ProbeRow {
    uint32_t eax;
    int32_t stackError;
};

template <class Fn>
Fn Export(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

TEST(MsvcEquipmentTest, StaticObjectsLiveFromLoadToUnload)
{
    // A count of 1 shows that the probe's single static object was constructed during load.
    HMODULE probe = LoadLibraryA("msvc_probe.dll");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(Export<int (*)()>(probe, "ProbeBuiltObjects")(), 1);
    int destroyed = 0;
    // The probe keeps this local's address, and its static destructor increments it during
    // FreeLibrary. The counter must therefore be registered before unloading and must outlive the
    // unload.
    Export<void (*)(int*)>(probe, "ProbeCountDestroyed")(&destroyed);
    ASSERT_TRUE(FreeLibrary(probe));
    EXPECT_EQ(destroyed, 1);
}

TEST(MsvcEquipmentTest, ModuleImportsOnlyTheSystemAndItsRuntime)
{
    PeFile file;
    ASSERT_TRUE(file.Read(L"msvc_probe.dll"));
    for (const PeImport& import : file.Imports()) {
        EXPECT_TRUE(import.library == "KERNEL32.dll" || import.library == "msvcrt.dll")
            << import.library << " " << import.name;
    }
    const std::vector<std::string> exports = file.ExportNames();
    EXPECT_NE(std::find(exports.begin(), exports.end(), "ProbeCheckedCalls"), exports.end());
    EXPECT_EQ(file.Headers().OptionalHeader.MajorSubsystemVersion, 5);
}

TEST(MsvcEquipmentTest, CheckedCallMeasuresWhatTheCalleePopped)
{
    HMODULE probe = LoadLibraryA("msvc_probe.dll");
    ASSERT_NE(probe, nullptr);
    ProbeRow rows[5] = {};
    ASSERT_EQ(Export<int (*)(ProbeRow*, int)>(probe, "ProbeCheckedCalls")(rows, 5), 5);
    struct Expected {
        const char* what;
        uint32_t eax;
        int32_t stackError;
    };
    // The results follow the probe's callees: 100 + 2 + 3 = 105, the base 100 alone, 10 - 4 = 6,
    // and 7 echoed from the stack. The stack error is 0 for a balanced callee, -8 when the callee
    // popped 8 bytes too few and 4 when it popped 4 too many.
    const Expected expected[] = {
        {"member with two arguments", 105, 0},
        {"member without arguments", 100, 0},
        {"free function", 6, 0},
        {"member that pops nothing", 0, -8},
        {"free function that pops its argument", 7, 4},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].what);
        // The fourth callee returns its this pointer, an address that changes from run to run, so
        // only its stack error is checked.
        if (i != 3) {
            EXPECT_EQ(rows[i].eax, expected[i].eax);
        }
        EXPECT_EQ(rows[i].stackError, expected[i].stackError);
    }
    FreeLibrary(probe);
}

}  // namespace
