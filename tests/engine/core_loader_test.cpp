// CVrxCoreLoader with "VrxCore.DLL" beside the executable: the main interface,
// images and objects, the fall-back to "VrxCoreEng.DLL", and the release.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core_engine_test_support.h"
#include "loader/call_hook.h"
#include "loader/vrx_core_loader.h"
#include "testbed_core_engine.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "vrx/ivrx_video_processor.h"
#include "vrx/vrx_ids.h"

namespace {

constexpr DWORD kYuy2 = 0x32595559;

std::string CreateObjectLine(const char* file, int line, REFCLSID clsid)
{
    return "CreateObject " + std::string(file) + " " + std::to_string(line) + " 0 " +
           TestbedGuidText(clsid);
}

class CoreLoaderTest : public testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr) << "the test left VrxCore.DLL loaded";
        ExpectNoLiveTestbedObjects();
    }
};

TEST_F(CoreLoaderTest, ImagesComeFromTheMainInterfaceOfTheFactory)
{
    TestbedCoreEngine core(L"VrxCore.DLL");
    ASSERT_TRUE(core.loaded());
    core.Reset();
    {
        CVrxCoreLoader loader;
        IVrxFormat* format = nullptr;
        ASSERT_EQ(core.CreateFormat(TestbedFormat(720, 486, kYuy2, 16), &format), S_OK);
        IVrxImage* image = nullptr;
        EXPECT_EQ(loader.CreateImage(format, 1, &image), S_OK);
        format->Release();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 720);
        image->Release();
        const auto log = core.CallLog();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "DllGetClassObject " + TestbedGuidText(CLSID_VrxCore) +
                              " {00000001-0000-0000-C000-000000000046}");
        EXPECT_EQ(log[1], "QueryInterface " + TestbedGuidText(IID_IVrxCore));
        EXPECT_EQ(log[2], "CreateImage 1");
        // Factory and main interface: two references on the one object.
        EXPECT_EQ(core.LiveObjects(TestbedKindCore), 1);
    }
    EXPECT_TRUE(Logged(core.CallLog(), "DllCanUnloadNow 0"));
}

// When "VrxCore.DLL" makes the object, "VrxCoreEng.DLL" is never asked.
TEST_F(CoreLoaderTest, CreateObjectPassesTagAndClassUnchanged)
{
    TestbedCoreEngine core(L"VrxCore.DLL");
    TestbedCoreEngine eng(L"VrxCoreEng.DLL");
    ASSERT_TRUE(core.loaded() && eng.loaded());
    core.Reset();
    eng.Reset();
    CVrxCoreLoader loader;
    IVrxVideoProcessor2* processor = nullptr;
    ASSERT_EQ(loader.CreateObject(".\\Convert", 507, &CLSID_VrxVideoProcessor2,
                                  reinterpret_cast<void**>(&processor)),
              S_OK);
    EXPECT_EQ(core.LiveObjects(TestbedKindVideoProcessor2), 1);
    EXPECT_TRUE(Logged(core.CallLog(), CreateObjectLine(".\\Convert", 507, CLSID_VrxVideoProcessor2)));
    EXPECT_TRUE(eng.CallLog().empty());
    processor->Release();
    loader.ReleaseCore();
}

// A refusal of "VrxCore.DLL" sends the same request to "VrxCoreEng.DLL", whose
// loader lives only for that request; its answer is the result.
TEST_F(CoreLoaderTest, RefusedObjectIsAskedOfTheSecondLibrary)
{
    TestbedCoreEngine core(L"VrxCore.DLL");
    TestbedCoreEngine eng(L"VrxCoreEng.DLL");
    ASSERT_TRUE(core.loaded() && eng.loaded());
    const HRESULT refusal = CLASS_E_CLASSNOTAVAILABLE;
    const struct {
        const char* name;
        TestbedCall engFailure;
        HRESULT engStatus;
    } cases[] = {
        {"second library makes it", TestbedCallCount, S_OK},
        {"second library refuses", TestbedCallCreateObject, static_cast<HRESULT>(0x80040155)},
        {"second library's factory refused", TestbedCallDllGetClassObject, E_ACCESSDENIED},
        {"second library's main interface refused", TestbedCallQueryMainInterface, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        core.Reset();
        eng.Reset();
        core.FailNext(TestbedCallCreateObject, 1, refusal);
        if (c.engFailure != TestbedCallCount) eng.FailNext(c.engFailure, 1, c.engStatus);
        CVrxCoreLoader loader;
        IVrxVideoProcessor* processor = reinterpret_cast<IVrxVideoProcessor*>(1);
        EXPECT_EQ(loader.CreateObject(".\\Convert", 509, &CLSID_VrxVideoProcessor,
                                      reinterpret_cast<void**>(&processor)),
                  c.engStatus);
        const auto engLog = eng.CallLog();
        EXPECT_EQ(engLog.at(0), "DllGetClassObject " + TestbedGuidText(CLSID_VrxCoreEng) +
                                    " {00000001-0000-0000-C000-000000000046}");
        if (c.engFailure != TestbedCallDllGetClassObject) {
            EXPECT_EQ(engLog.at(1), "QueryInterface " + TestbedGuidText(IID_IVrxCoreEng));
        }
        if (c.engStatus == S_OK || c.engFailure == TestbedCallCreateObject) {
            EXPECT_EQ(engLog.at(2), CreateObjectLine(".\\Convert", 509, CLSID_VrxVideoProcessor));
        }
        if (c.engStatus == S_OK) {
            EXPECT_EQ(eng.LiveObjects(TestbedKindVideoProcessor), 1);
            EXPECT_EQ(core.LiveObjects(TestbedKindVideoProcessor), 0);
            // The temporary loader was gone before the caller had the object.
            EXPECT_EQ(eng.LiveObjects(TestbedKindCore), 0);
            processor->Release();
        }
        // The stack loader asked whether it may free the second library.
        EXPECT_NE(FirstLogged(eng.CallLog(), "DllCanUnloadNow"), "");
        EXPECT_EQ(eng.LiveObjects(), 0);
        loader.ReleaseCore();
    }
}

// A failure to reach the main interface is returned as it is, without the
// fall-back, and is not remembered.
TEST_F(CoreLoaderTest, MainInterfaceFailuresAreReturnedWithoutFallBack)
{
    TestbedCoreEngine core(L"VrxCore.DLL");
    TestbedCoreEngine eng(L"VrxCoreEng.DLL");
    ASSERT_TRUE(core.loaded() && eng.loaded());
    const struct {
        TestbedCall call;
        HRESULT status;
        LONG factoriesHeld;  // a refused main interface leaves the factory held
    } cases[] = {{TestbedCallDllGetClassObject, E_OUTOFMEMORY, 0},
                 {TestbedCallQueryMainInterface, E_NOINTERFACE, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        core.Reset();
        eng.Reset();
        CVrxCoreLoader loader;
        IVrxFormat* format = nullptr;
        ASSERT_EQ(core.CreateFormat(TestbedFormat(8, 2, kYuy2, 16), &format), S_OK);
        core.FailNext(c.call, 1, c.status);
        void* processor = nullptr;
        EXPECT_EQ(loader.CreateObject("x", 1, &CLSID_VrxVideoProcessor2, &processor), c.status);
        EXPECT_EQ(core.LiveObjects(TestbedKindCore), c.factoriesHeld);
        core.FailNext(c.call, 1, c.status);
        IVrxImage* image = nullptr;
        EXPECT_EQ(loader.CreateImage(format, 1, &image), c.status);
        EXPECT_TRUE(eng.CallLog().empty());
        // The next request tries again.
        EXPECT_EQ(loader.CreateImage(format, 1, &image), S_OK);
        image->Release();
        format->Release();
    }
}

// The early release frees the library when it allows; a later request loads
// it again; the destruction that follows frees nothing more.
TEST_F(CoreLoaderTest, EarlyReleaseThenARequestReloads)
{
    CVrxCoreLoader loader;
    ASSERT_EQ(CreateAndDropProcessor(loader), S_OK);
    loader.ReleaseCore();
    EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr);

    ASSERT_EQ(CreateAndDropProcessor(loader), S_OK);
    EXPECT_NE(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
    loader.ReleaseCore();
    EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
}

// Freed early: the destruction finds nothing to free and does not even ask,
// so a load that someone else made meanwhile stays.
TEST_F(CoreLoaderTest, DestructionAfterTheEarlyReleaseFreesNothingTwice)
{
    std::unique_ptr<TestbedCoreEngine> other;
    {
        CVrxCoreLoader loader;
        ASSERT_EQ(loader.GetCoreInterface(), S_OK);
        loader.ReleaseCore();
        ASSERT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
        other = std::make_unique<TestbedCoreEngine>(L"VrxCore.DLL");
        ASSERT_TRUE(other->loaded());
        other->Reset();
    }
    EXPECT_NE(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
    EXPECT_EQ(FirstLogged(other->CallLog(), "DllCanUnloadNow"), "");
}

// Not freed early because an object was alive: the destruction asks again
// and gives back its one load, no more.
TEST_F(CoreLoaderTest, LibraryKeptAtTheEarlyReleaseIsFreedOnceAtDestruction)
{
    TestbedCoreEngine holder(L"VrxCore.DLL");
    ASSERT_TRUE(holder.loaded());
    holder.Reset();
    {
        CVrxCoreLoader loader;
        IVrxVideoProcessor2* processor = nullptr;
        ASSERT_EQ(loader.CreateObject("x", 1, &CLSID_VrxVideoProcessor2,
                                      reinterpret_cast<void**>(&processor)),
                  S_OK);
        loader.ReleaseCore();
        EXPECT_EQ(FirstLogged(holder.CallLog(), "DllCanUnloadNow"), "DllCanUnloadNow 1");
        processor->Release();
        holder.ClearCallLog();
    }
    EXPECT_EQ(holder.CallLog(), std::vector<std::string>{"DllCanUnloadNow 0"});
    EXPECT_NE(GetModuleHandleW(L"VrxCore.DLL"), nullptr) << "freed more than once";
}

// The process-wide loader: made by static initialisation with nothing
// loaded, and usable again after its early release.
TEST_F(CoreLoaderTest, ProcessWideLoaderLoadsOnFirstRequest)
{
    EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(CreateAndDropProcessor(g_coreLoader), S_OK);
        g_coreLoader.ReleaseCore();
        EXPECT_EQ(GetModuleHandleW(L"VrxCore.DLL"), nullptr);
    }
}

// The further slots of the main interface pass their arguments and results
// through unchanged.
TEST_F(CoreLoaderTest, FurtherSlotsArePassedThrough)
{
    TestbedCoreEngine core(L"VrxCore.DLL");
    ASSERT_TRUE(core.loaded());
    core.Reset();
    CVrxCoreLoader loader;
    EXPECT_EQ(loader.CoreOp6(1, 2, 3, 4), 6);
    EXPECT_EQ(loader.CoreOp7(5, 6), 7);
    EXPECT_EQ(loader.CoreOp8(7, 8, 9, 10, 11), 8);
    EXPECT_EQ(loader.CoreOp10(12, 13, 14, 15, 16, 17), 10);
    EXPECT_EQ(loader.CoreOp11(18, 19, 20, 21), 11);
    EXPECT_EQ(loader.CoreOp12(22, 23, 24), 12);
    EXPECT_EQ(loader.CoreOp13(25), 13);
    EXPECT_EQ(loader.CoreOp14(26, 27, 28), 14);
    EXPECT_EQ(loader.CoreOp15(4294967295u), 15);
    auto log = core.CallLog();
    ASSERT_GE(log.size(), 2u);
    log.erase(log.begin(), log.begin() + 2);  // DllGetClassObject, QueryInterface
    const std::vector<std::string> expected = {
        "Op6 1 2 3 4",  "Op7 5 6",        "Op8 7 8 9 10 11", "Op10 12 13 14 15 16 17",
        "Op11 18 19 20 21", "Op12 22 23 24", "Op13 25",      "Op14 26 27 28",
        "Op15 4294967295"};
    EXPECT_EQ(log, expected);
    // A pass-through reaches the main interface the usual way.
    core.FailNext(TestbedCallQueryMainInterface, 1, E_NOINTERFACE);
    loader.ReleaseCore();
    EXPECT_EQ(loader.CoreOp13(1), E_NOINTERFACE);
}

TEST(CallHook, NothingInstallsAHook)
{
    EXPECT_EQ(CallHook(), E_POINTER);
}

}  // namespace
