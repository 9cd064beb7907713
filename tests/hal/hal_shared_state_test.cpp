// The state every HAL of a process shares: the DV codec probe, the count of
// HALs, and Close and the destructor with and without the DV codec library.
// Built once per arrangement of DV codec libraries beside the executable
// (DV_LOADED: the library expected to load, "" for none; DV_BOTH_ENTRIES).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "hal/hal_globals.h"
#include "hal_fixture.h"

namespace {

const char* const kLoaded = DV_LOADED;
const bool kBothEntries = DV_BOTH_ENTRIES != 0;

bool DvLoaded()
{
    return GetModuleHandleA("QDVSOFTH.dll") != nullptr || GetModuleHandleA("QDVSOFT.dll") != nullptr;
}

class SharedStateTest : public HalDeviceTest {
protected:
    void SetUp() override
    {
        HalDeviceTest::SetUp();
        world_.DefaultWorld();
        ASSERT_EQ(g_halRefCount, 0);
        ASSERT_FALSE(DvLoaded());
    }
    void TearDown() override
    {
        HalDeviceTest::TearDown();
        EXPECT_EQ(g_halRefCount, 0) << "the shared state is still held";
        EXPECT_FALSE(DvLoaded()) << "the DV codec library is still loaded";
    }
};

TEST_F(SharedStateTest, ProbeLoadsOneLibraryAndLooksUpBothEntries)
{
    EXPECT_EQ(AcquireHalGlobals(), kBothEntries ? 1 : 0);
    if (kLoaded[0]) {
        EXPECT_NE(GetModuleHandleA(kLoaded), nullptr);
        EXPECT_EQ(g_dvCodecModule, GetModuleHandleA(kLoaded));
    } else {
        EXPECT_EQ(g_dvCodecModule, nullptr);
    }
    // A second holder finds what the first found.
    EXPECT_EQ(AcquireHalGlobals(), kBothEntries ? 1 : 0);
    EXPECT_EQ(ReleaseHalGlobals(), 0);
    EXPECT_EQ(ReleaseHalGlobals(), 1);
    EXPECT_EQ(g_dvCodecModule, nullptr);
}

TEST_F(SharedStateTest, CloseThenDeleteReleasesOnce)
{
    ASSERT_EQ(Configure(720, 486), 1);
    EXPECT_EQ(Hal()->CHal::Close(), 1);
    EXPECT_FALSE(DvLoaded());
    hal_.reset();
}

TEST_F(SharedStateTest, TwoHals)
{
    CHalConvert* second = new CHalConvert;
    second->SetConvert(second);
    ASSERT_EQ(Configure(720, 486), 1);
    EXPECT_EQ(g_halRefCount, 2);
    EXPECT_EQ(Hal()->CHal::Close(), 0);
    EXPECT_EQ(DvLoaded(), kLoaded[0] != 0) << "released before the last HAL";
    EXPECT_EQ(second->CHal::Close(), 1);
    EXPECT_FALSE(DvLoaded());
    delete second;
    hal_.reset();
}

// Deleting a HAL that was never closed closes it, whether or not the DV
// codec library was found; two such HALs give the shared state back once.
TEST_F(SharedStateTest, DeleteWithoutClose)
{
    CHalConvert* second = new CHalConvert;
    ASSERT_EQ(Configure(720, 486), 1);
    hal_.reset();
    EXPECT_EQ(g_halRefCount, 1);
    EXPECT_EQ(world_.LiveObjects(), 0);
    delete second;
}

TEST_F(SharedStateTest, OutputsAFrame)
{
    ASSERT_EQ(Hal()->Start(0, 720, 486, nullptr, nullptr, 1), 1);
    const std::vector<DWORD> pixels(720 * 486, 0x00FF0000);
    OutputFrame(pixels.data(), 720, 486, 648, 720);
    EXPECT_EQ(world_.Logged("Update").size(), 1u);
}

}  // namespace
