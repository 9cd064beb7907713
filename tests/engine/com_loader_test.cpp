// The loading code that every core-engine loader shares, driven through a
// loader of its own that names the library by path and records the hooks
// that the shared code calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>

#include "core_engine_test_support.h"
#include "loader/vrx_com_loader.h"
#include "testbed_core_engine.h"
#include "vrx/ivrx_core.h"
#include "vrx/vrx_ids.h"

namespace {

constexpr HRESULT kModNotFound = static_cast<HRESULT>(0x8007007E);   // ERROR_MOD_NOT_FOUND
constexpr HRESULT kProcNotFound = static_cast<HRESULT>(0x8007007F);  // ERROR_PROC_NOT_FOUND

std::wstring CorePath() { return ExeDir() + L"\\core\\VrxCore.DLL"; }
std::wstring NoClassObjectPath() { return ExeDir() + L"\\no_class_object\\VrxCore.DLL"; }
std::wstring MissingPath() { return ExeDir() + L"\\missing\\VrxCore.DLL"; }

// Loads the testbed core engine from the paths it is given; with no
// alternate it keeps the shared code's own (the first name again).
class PathLoader : public VrxComLoaderBase<PathLoader> {
public:
    PathLoader(std::wstring first, std::wstring alt = L"") : first_(first), alt_(alt) {}

    const CLSID* GetClsid() override { return &CLSID_VrxCore; }
    const wchar_t* GetDllName() override
    {
        trace_ += "GetDllName ";
        return first_.c_str();
    }
    void ReleaseDllName() override { trace_ += "ReleaseDllName "; }
    const wchar_t* GetAltDllName() override
    {
        trace_ += "GetAltDllName ";
        return alt_.empty() ? VrxComLoaderBase<PathLoader>::GetAltDllName() : alt_.c_str();
    }
    void ReleaseAltDllName() override
    {
        trace_ += "ReleaseAltDllName ";
        VrxComLoaderBase<PathLoader>::ReleaseAltDllName();
        if (lastErrorAfterAlt_) SetLastError(*lastErrorAfterAlt_);
    }
    void Lock() override { trace_ += "Lock "; }
    void Unlock() override { trace_ += "Unlock "; }

    static HMODULE Module() { return s_module; }

    std::string trace_;
    const DWORD* lastErrorAfterAlt_ = nullptr;

private:
    std::wstring first_;
    std::wstring alt_;
};

class ComLoaderTest : public testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(PathLoader::Module(), nullptr) << "the test left the library loaded";
        ExpectNoLiveTestbedObjects();
    }
};

// The plain name first; the alternate only when that fails; Lock first and
// Unlock last; each name released right after its attempt.
TEST_F(ComLoaderTest, LoadModuleTriesTheNameThenTheAlternate)
{
    const struct {
        const char* name;
        std::wstring first, alt;
        HRESULT result;
        std::wstring loaded;
        std::string trace;
    } cases[] = {
        {"first loads", CorePath(), MissingPath(), S_OK, CorePath(),
         "Lock GetDllName ReleaseDllName Unlock "},
        // The shared ReleaseAltDllName releases through ReleaseDllName.
        {"alternate loads", MissingPath(), CorePath(), S_OK, CorePath(),
         "Lock GetDllName ReleaseDllName GetAltDllName ReleaseAltDllName ReleaseDllName Unlock "},
        {"neither loads", MissingPath(), MissingPath(), kModNotFound, L"",
         "Lock GetDllName ReleaseDllName GetAltDllName ReleaseAltDllName ReleaseDllName Unlock "},
        // The shared alternate is the plain name again, tried a second time.
        {"no alternate of its own", MissingPath(), L"", kModNotFound, L"",
         "Lock GetDllName ReleaseDllName GetAltDllName GetDllName ReleaseAltDllName "
         "ReleaseDllName Unlock "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathLoader loader(c.first, c.alt);
        EXPECT_EQ(loader.LoadModule(), c.result);
        EXPECT_EQ(loader.trace_, c.trace);
        if (c.loaded.empty()) {
            EXPECT_EQ(PathLoader::Module(), nullptr);
        } else {
            ASSERT_NE(PathLoader::Module(), nullptr);
            wchar_t path[MAX_PATH];
            GetModuleFileNameW(PathLoader::Module(), path, MAX_PATH);
            EXPECT_TRUE(SamePath(path, c.loaded)) << Narrow(path);
            // Once loaded, nothing is loaded again.
            loader.trace_.clear();
            EXPECT_EQ(loader.LoadModule(), S_OK);
            EXPECT_EQ(loader.trace_, "Lock Unlock ");
        }
    }
}

// (error & 0xFFFF) | 0x80070000 from the error that the second attempt left,
// and ERROR_DLL_NOT_FOUND as a status when it left none.
TEST_F(ComLoaderTest, FailedLoadReportsTheLastErrorAsAStatus)
{
    const struct {
        DWORD error;
        HRESULT status;
    } cases[] = {{0, static_cast<HRESULT>(0x80070485)},
                 {ERROR_ACCESS_DENIED, static_cast<HRESULT>(0x80070005)},
                 {0x0002007E, static_cast<HRESULT>(0x8007007E)},
                 {0xFFFF1234, static_cast<HRESULT>(0x80071234)}};
    for (const auto& c : cases) {
        PathLoader loader(MissingPath(), MissingPath());
        loader.lastErrorAfterAlt_ = &c.error;
        EXPECT_EQ(loader.LoadModule(), c.status) << "error " << c.error;
        EXPECT_EQ(PathLoader::Module(), nullptr);
    }
}

// A library without DllGetClassObject is no core engine: freed again at once,
// and nothing of it is kept, so the next request loads afresh.
TEST_F(ComLoaderTest, LibraryWithoutDllGetClassObjectIsFreedAgain)
{
    {
        PathLoader loader(NoClassObjectPath());
        EXPECT_EQ(loader.LoadModule(), kProcNotFound);
        EXPECT_EQ(PathLoader::Module(), nullptr);
        EXPECT_EQ(GetModuleHandleW(NoClassObjectPath().c_str()), nullptr);
        EXPECT_EQ(loader.GetClassFactory(nullptr), kProcNotFound);
    }
    PathLoader loader(CorePath());
    EXPECT_EQ(loader.GetClassFactory(nullptr), S_OK);
}

// Load runs LoadModule once and keeps the result: a library that turns up
// later is not seen by Load, though any other request loads it.
TEST_F(ComLoaderTest, LoadKeepsItsFirstResult)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = std::wstring(temp) + L"vrx_load_once_" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring path = dir + L"\\VrxCore.DLL";
    DeleteFileW(path.c_str());
    {
        PathLoader loader(path);
        EXPECT_EQ(loader.Load(), kModNotFound);
        ASSERT_TRUE(CopyFileW(CorePath().c_str(), path.c_str(), FALSE));
        loader.trace_.clear();
        EXPECT_EQ(loader.Load(), kModNotFound);
        EXPECT_EQ(loader.trace_, "") << "Load tried again";
        EXPECT_EQ(PathLoader::Module(), nullptr);
        IVrxCore* core = nullptr;
        EXPECT_EQ(loader.CreateInstance(nullptr, IID_IVrxCore, reinterpret_cast<void**>(&core)), S_OK);
        if (core) core->Release();
    }
    {
        PathLoader loader(path);
        EXPECT_EQ(loader.Load(), S_OK);
        EXPECT_EQ(loader.Load(), S_OK);
        EXPECT_EQ(loader.trace_, "Lock GetDllName ReleaseDllName Unlock ");
        // The library stays for nobody: it goes with the loader.
    }
    EXPECT_TRUE(DeleteFileW(path.c_str())) << "the library is still loaded";
    RemoveDirectoryW(dir.c_str());
}

// The loader's own factory is taken once and held; CreateInstance goes to it.
TEST_F(ComLoaderTest, CreateInstanceUsesTheHeldFactory)
{
    TestbedCoreEngine lib(CorePath().c_str());
    ASSERT_TRUE(lib.loaded());
    lib.Reset();
    {
        PathLoader loader(CorePath());
        IVrxCore* a = nullptr;
        IVrxCore* b = nullptr;
        EXPECT_EQ(loader.CreateInstance(nullptr, IID_IVrxCore, reinterpret_cast<void**>(&a)), S_OK);
        EXPECT_EQ(loader.CreateInstance(nullptr, IID_IVrxCore, reinterpret_cast<void**>(&b)), S_OK);
        EXPECT_EQ(lib.LiveObjects(TestbedKindCore), 1);  // one factory, which is the main object
        const auto log = lib.CallLog();
        EXPECT_EQ(log.front(), "DllGetClassObject " + TestbedGuidText(CLSID_VrxCore) + " " +
                                   TestbedGuidText(IID_IClassFactory));
        EXPECT_EQ(std::count(log.begin(), log.end(), log.front()), 1);
        EXPECT_TRUE(Logged(log, "CreateInstance " + TestbedGuidText(IID_IVrxCore)));
        a->Release();
        b->Release();
        IClassFactory* factory = nullptr;
        EXPECT_EQ(loader.GetClassFactory(&factory), S_OK);
        ASSERT_NE(factory, nullptr);
        factory->Release();  // the reference handed out; the loader keeps its own
        EXPECT_EQ(lib.LiveObjects(TestbedKindCore), 1);
    }
    EXPECT_EQ(lib.LiveObjects(), 0);
    EXPECT_TRUE(Logged(lib.CallLog(), "DllCanUnloadNow 0"));
}

// CreateClassInstance asks DllGetClassObject for any class, into a factory it
// releases at once; failures come back as they are.
TEST_F(ComLoaderTest, CreateClassInstanceUsesATemporaryFactory)
{
    TestbedCoreEngine lib(CorePath().c_str());
    ASSERT_TRUE(lib.loaded());
    lib.Reset();
    {
        PathLoader loader(CorePath());
        IVrxCore* core = nullptr;
        EXPECT_EQ(loader.CreateClassInstance(CLSID_VrxCore, nullptr, IID_IVrxCore,
                                             reinterpret_cast<void**>(&core)),
                  S_OK);
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(lib.LiveObjects(TestbedKindCore), 1);  // only what was created
        core->Release();
        EXPECT_EQ(lib.LiveObjects(), 0);

        void* other = nullptr;
        EXPECT_EQ(loader.CreateClassInstance(CLSID_VrxCoreEng, nullptr, IID_IVrxCore, &other),
                  CLASS_E_CLASSNOTAVAILABLE);
        lib.FailNext(TestbedCallDllGetClassObject, 1, E_ACCESSDENIED);
        EXPECT_EQ(loader.CreateClassInstance(CLSID_VrxCore, nullptr, IID_IVrxCore, &other),
                  E_ACCESSDENIED);
        IUnknown* outer = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(loader.CreateClassInstance(CLSID_VrxCore, outer, IID_IVrxCore, &other),
                  CLASS_E_NOAGGREGATION);
        EXPECT_EQ(lib.LiveObjects(), 0);
    }
}

// A refused factory is not held, and the next request asks again.
TEST_F(ComLoaderTest, RefusedFactoryIsAskedForAgain)
{
    TestbedCoreEngine lib(CorePath().c_str());
    ASSERT_TRUE(lib.loaded());
    lib.Reset();
    PathLoader loader(CorePath());
    lib.FailNext(TestbedCallDllGetClassObject, 1, E_OUTOFMEMORY);
    IClassFactory* factory = nullptr;
    EXPECT_EQ(loader.GetClassFactory(&factory), E_OUTOFMEMORY);
    EXPECT_EQ(factory, nullptr);
    EXPECT_EQ(lib.LiveObjects(), 0);
    void* core = nullptr;
    lib.FailNext(TestbedCallDllGetClassObject, 1, E_UNEXPECTED);
    EXPECT_EQ(loader.CreateInstance(nullptr, IID_IVrxCore, &core), E_UNEXPECTED);
    EXPECT_EQ(loader.GetClassFactory(nullptr), S_OK);
    EXPECT_EQ(lib.LiveObjects(), 1);
}

#if VRX_MAYA2008
// In the Maya 2008 build the shared operations are reached through the
// abstract CVrxComLoader, and the loader is destroyed through it.
TEST_F(ComLoaderTest, AbstractBaseCarriesTheSharedOperations)
{
    static_assert(std::is_abstract_v<CVrxComLoader>);
    static_assert(std::is_base_of_v<CVrxComLoader, PathLoader>);
    TestbedCoreEngine lib(CorePath().c_str());
    ASSERT_TRUE(lib.loaded());
    lib.Reset();
    CVrxComLoader* loader = new PathLoader(CorePath());
    EXPECT_EQ(loader->Load(), S_OK);
    IClassFactory* factory = nullptr;
    EXPECT_EQ(loader->GetClassFactory(&factory), S_OK);
    factory->Release();
    IVrxCore* core = nullptr;
    EXPECT_EQ(loader->CreateInstance(nullptr, IID_IVrxCore, reinterpret_cast<void**>(&core)), S_OK);
    core->Release();
    EXPECT_EQ(loader->CreateClassInstance(CLSID_VrxCore, nullptr, IID_IVrxCore,
                                          reinterpret_cast<void**>(&core)),
              S_OK);
    core->Release();
    EXPECT_EQ(lib.LiveObjects(), 1);
    delete loader;
    EXPECT_EQ(lib.LiveObjects(), 0);
    EXPECT_TRUE(Logged(lib.CallLog(), "DllCanUnloadNow 0"));
}
#else
TEST_F(ComLoaderTest, SharedCodeIsTheClassTemplateItself)
{
    static_assert(std::is_same_v<VrxComLoaderBase<PathLoader>, CVrxComLoader<PathLoader>>);
}
#endif

}  // namespace
