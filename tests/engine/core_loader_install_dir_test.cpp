// CVrxCoreLoader where "VrxCore.DLL" is not beside the executable: the
// alternate path from the core engine's installation key, "DestDir".
// "VrxCoreEng.DLL" is beside the executable, so a wrong fall-back would show.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_engine_test_support.h"
#include "loader/vrx_core_loader.h"
#include "testbed_core_engine.h"
#include "vrx/ivrx_video_processor.h"
#include "vrx/vrx_ids.h"

namespace {

constexpr HRESULT kModNotFound = static_cast<HRESULT>(0x8007007E);   // ERROR_MOD_NOT_FOUND
constexpr HRESULT kProcNotFound = static_cast<HRESULT>(0x8007007F);  // ERROR_PROC_NOT_FOUND

std::vector<BYTE> Bytes(const std::wstring& text, size_t count)
{
    const BYTE* first = reinterpret_cast<const BYTE*>(text.c_str());
    return std::vector<BYTE>(first, first + count);
}

class InstallDirTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr); }
    void TearDown() override
    {
        EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr) << "the test left VrxCore.DLL loaded";
        ExpectNoLiveTestbedObjects();
    }

    // The alternate path that the loader builds from the key as it stands.
    static std::wstring AltDllName()
    {
        CVrxCoreLoader loader;
        std::wstring name = loader.GetAltDllName();
        loader.ReleaseAltDllName();
        return name;
    }

    CoreInstallKey key_;
};

TEST_F(InstallDirTest, AlternateIsTheDirectoryFollowedByTheLibraryName)
{
    const std::wstring dir = L"C:\\Program Files\\Quorvex\\Vexil Core";
    const std::wstring longDir = L"C:\\" + std::wstring(2000, L'd');
    // A value is stored with exactly its listed bytes; the text behind them
    // in memory is not NUL, so the registry adds no terminator of its own.
    const struct {
        const char* name;
        DWORD type;
        std::vector<BYTE> value;
        std::wstring alt;
    } cases[] = {
        {"no backslash", REG_SZ, Bytes(dir, (dir.size() + 1) * 2), dir + L"\\VrxCore.DLL"},
        {"ending in a backslash", REG_SZ, Bytes(dir + L"\\", (dir.size() + 2) * 2),
         dir + L"\\VrxCore.DLL"},
        {"longer than any path buffer", REG_SZ, Bytes(longDir, (longDir.size() + 1) * 2),
         longDir + L"\\VrxCore.DLL"},
        {"REG_EXPAND_SZ is ignored", REG_EXPAND_SZ, Bytes(dir, (dir.size() + 1) * 2), L"VrxCore.DLL"},
        {"REG_BINARY is ignored", REG_BINARY, Bytes(dir, (dir.size() + 1) * 2), L"VrxCore.DLL"},
        // Unsafe values: the path ends where the value ends.
        {"without a terminating NUL", REG_SZ, Bytes(dir + L"X:\\evil", dir.size() * 2),
         dir + L"\\VrxCore.DLL"},
        {"odd byte count", REG_SZ, Bytes(dir + L"X:\\evil", dir.size() * 2 + 1),
         dir + L"\\VrxCore.DLL"},
        {"NUL inside", REG_SZ, Bytes(dir + L'\0' + L"X:\\evil", (dir.size() + 9) * 2),
         dir + L"\\VrxCore.DLL"},
        // Empty counts as missing, never as the root of the current drive.
        {"empty", REG_SZ, Bytes(L"", 2), L"VrxCore.DLL"},
        {"no bytes", REG_SZ, {}, L"VrxCore.DLL"},
        {"only NULs", REG_SZ, std::vector<BYTE>(6, 0), L"VrxCore.DLL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        key_.SetRaw(c.type, c.value.data(), static_cast<DWORD>(c.value.size()));
        EXPECT_EQ(Narrow(AltDllName()), Narrow(c.alt));
    }
}

TEST_F(InstallDirTest, MissingKeyOrValueGivesThePlainName)
{
    EXPECT_EQ(Narrow(AltDllName()), "VrxCore.DLL");
    key_.CreateEmpty();
    EXPECT_EQ(Narrow(AltDllName()), "VrxCore.DLL");
}

// With or without its backslash, "DestDir" names the folder the library is
// loaded from; the library goes again with the loader.
TEST_F(InstallDirTest, LibraryLoadsFromTheInstallationDirectory)
{
    const std::wstring dir = ExeDir() + L"\\core";
    for (const std::wstring& value : {dir, dir + L"\\"}) {
        SCOPED_TRACE(Narrow(value));
        key_.SetString(value);
        {
            CVrxCoreLoader loader;
            ASSERT_EQ(loader.GetCoreInterface(), S_OK);
            EXPECT_TRUE(SamePath(LoadedPath(L"VrxCore.DLL"), dir + L"\\VrxCore.DLL"))
                << Narrow(LoadedPath(L"VrxCore.DLL"));
        }
        EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
    }
}

// No "VrxCore.DLL" anywhere: the request fails with the load's error and
// "VrxCoreEng.DLL" is never asked; nothing is remembered, so the library is
// found as soon as the key names its folder.
TEST_F(InstallDirTest, MissingCoreLibraryFailsWithoutTheSecondLibrary)
{
    TestbedCoreEngine eng(L"VrxCoreEng.DLL");
    ASSERT_TRUE(eng.loaded());
    eng.Reset();
    const std::wstring goodDir = ExeDir() + L"\\core";
    const struct {
        const char* name;
        DWORD type;
        std::wstring value;
    } cases[] = {
        {"no key", REG_NONE, L""},
        {"folder without the library", REG_SZ, ExeDir() + L"\\missing"},
        {"REG_EXPAND_SZ naming the right folder", REG_EXPAND_SZ, goodDir},
        {"empty", REG_SZ, L""},
    };
    CVrxCoreLoader loader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        key_.Remove();
        if (c.type != REG_NONE) key_.SetString(c.value, c.type);
        void* processor = nullptr;
        EXPECT_EQ(loader.CreateObject(".\\Convert", 507, &CLSID_VrxVideoProcessor2, &processor),
                  kModNotFound);
        EXPECT_EQ(processor, nullptr);
        EXPECT_EQ(loader.GetCoreInterface(), kModNotFound);
        EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
    }
    EXPECT_TRUE(eng.CallLog().empty());

    key_.SetString(goodDir);
    EXPECT_EQ(CreateAndDropProcessor(loader), S_OK);
    loader.ReleaseCore();
}

// A "VrxCore.DLL" without DllGetClassObject is freed again; the next request
// loads the right one.
TEST_F(InstallDirTest, LibraryWithoutDllGetClassObjectIsFreedAndTriedAgain)
{
    CVrxCoreLoader loader;
    key_.SetString(ExeDir() + L"\\no_class_object");
    EXPECT_EQ(loader.GetCoreInterface(), kProcNotFound);
    EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
    key_.SetString(ExeDir() + L"\\core");
    EXPECT_EQ(loader.GetCoreInterface(), S_OK);
    loader.ReleaseCore();
}

}  // namespace
