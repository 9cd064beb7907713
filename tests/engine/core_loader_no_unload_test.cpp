// CVrxCoreLoader with a "VrxCore.DLL" that exports no DllCanUnloadNow: such a
// library is never freed. (It stays for the whole process, hence a test
// executable of its own.)
#include <windows.h>

#include <gtest/gtest.h>

#include "core_engine_test_support.h"
#include "loader/vrx_core_loader.h"
#include "testbed_core_engine.h"
#include "vrx/ivrx_video_processor.h"
#include "vrx/vrx_ids.h"

namespace {

TEST(NoUnloadLibrary, StaysLoadedThroughEveryReleaseAndDestruction)
{
    ASSERT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
    HMODULE first = nullptr;
    {
        CVrxCoreLoader loader;
        IVrxVideoProcessor2* processor = nullptr;
        ASSERT_EQ(loader.CreateObject(".\\Convert", 507, &CLSID_VrxVideoProcessor2,
                                      reinterpret_cast<void**>(&processor)),
                  S_OK);
        first = GetModuleHandleW(L"VrxCore.DLL");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(TestbedCoreEngine(L"VrxCore.DLL").Entry<void*>("DllCanUnloadNow"), nullptr);
        processor->Release();
        loader.ReleaseCore();
        EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), first);
        EXPECT_EQ(TestbedLiveObjectsIfLoaded(L"VrxCore.DLL"), 0);
        // A request after the release uses the library still loaded.
        ASSERT_EQ(loader.GetCoreInterface(), S_OK);
    }
    EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), first);
    EXPECT_EQ(g_coreLoader.GetCoreInterface(), S_OK);
    g_coreLoader.ReleaseCore();
    EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), first);
    EXPECT_EQ(TestbedLiveObjectsIfLoaded(L"VrxCore.DLL"), 0);
    ExpectNoLiveTestbedObjects();
}

}  // namespace
