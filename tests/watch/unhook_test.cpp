// Giving the host window back at WM_DESTROY, with no HAL registered.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "test_windows.h"
#include "watch/host_window_watch.h"

namespace {

const LRESULT kDestroyResult = 7;

struct Seen {
    UINT message;
    WNDPROC procedureAtTheTime;
};
std::vector<Seen> g_hostSaw;

LRESULT CALLBACK RecordingHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_hostSaw.push_back({message, WindowProcedure(window)});
    if (message == WM_DESTROY)
        return kDestroyResult;
    return DefWindowProcA(window, message, wParam, lParam);
}

WNDPROC g_belowLaterSubclass = nullptr;

LRESULT CALLBACK LaterSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(g_belowLaterSubclass, window, message, wParam, lParam);
}

const Seen* Find(UINT message)
{
    for (const Seen& seen : g_hostSaw)
        if (seen.message == message)
            return &seen;
    return nullptr;
}

class Unhook : public testing::Test {
protected:
    void SetUp() override
    {
        CHostWindowWatch::Init(GetModuleHandleA(nullptr));
        CHostWindowWatch::SetWindowNames(kHostWindowNames);
        RegisterTestClass("QvxRecordingHost", RecordingHostProc);
        window = CreateWindowExA(0, "QvxRecordingHost", kHostWindowNames[0], WS_OVERLAPPEDWINDOW, 0,
                                 0, 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        CHostWindowWatch::Hook();
        ASSERT_EQ(WindowProcedure(window), CHostWindowWatch::WndProc);
        g_hostSaw.clear();
    }
    void TearDown() override
    {
        if (IsWindow(window))
            DestroyWindow(window);
    }
    HWND window = nullptr;
};

TEST_F(Unhook, DestroyRunsTheHostFirstThenPutsItsProcedureBack)
{
    // The host's procedure sees WM_DESTROY while ours is still in place, and
    // its result is what the message returns.
    EXPECT_EQ(SendMessageA(window, WM_DESTROY, 0, 0), kDestroyResult);
    ASSERT_NE(Find(WM_DESTROY), nullptr);
    EXPECT_EQ(Find(WM_DESTROY)->procedureAtTheTime, CHostWindowWatch::WndProc);
    EXPECT_EQ(WindowProcedure(window), RecordingHostProc);

    // Later messages reach the host alone; a real destroy finds nothing to do.
    g_hostSaw.clear();
    EXPECT_EQ(SendMessageA(window, WM_ACTIVATEAPP, 0, 0), 0);
    ASSERT_NE(Find(WM_ACTIVATEAPP), nullptr);
    EXPECT_EQ(Find(WM_ACTIVATEAPP)->procedureAtTheTime, RecordingHostProc);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_NE(Find(WM_NCDESTROY), nullptr);
}

TEST_F(Unhook, SubclassInstalledAfterOursSurvivesAndStillReachesTheHost)
{
    g_belowLaterSubclass = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(LaterSubclassProc)));
    ASSERT_EQ(g_belowLaterSubclass, CHostWindowWatch::WndProc);

    EXPECT_TRUE(DestroyWindow(window));
    // The later subclass was left on top, and ours kept passing messages on.
    ASSERT_NE(Find(WM_DESTROY), nullptr);
    ASSERT_NE(Find(WM_NCDESTROY), nullptr);
    EXPECT_EQ(Find(WM_NCDESTROY)->procedureAtTheTime, LaterSubclassProc);
}

}  // namespace
