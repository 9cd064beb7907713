// Finding and subclassing the host window among real top-level windows.
// This executable plays the deliverable: its host-window names are below.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_windows.h"
#include "watch/host_window_watch.h"

const char* const kHostWindowNames[] = {"QvxHost", "QvxAlt", nullptr};

namespace {

bool IsHooked(HWND window)
{
    return WindowProcedure(window) == CHostWindowWatch::WndProc;
}

class HostWindowSearch : public testing::Test {
protected:
    void SetUp() override
    {
        CHostWindowWatch::Init(GetModuleHandleA(nullptr));
        CHostWindowWatch::SetWindowNames(kHostWindowNames);
    }
    void TearDown() override
    {
        // Destroying the hooked window unhooks it, ready for the next search.
        for (HWND window : windows)
            DestroyWindow(window);
        CHostWindowWatch::SetWindowNames(kHostWindowNames);
    }
    HWND Make(const char* className, const char* title)
    {
        HWND window = CreateTestWindow(className, title);
        EXPECT_NE(window, nullptr);
        windows.push_back(window);
        return window;
    }
    std::vector<HWND> windows;
};

struct WindowSpec {
    const char* className;
    const char* title;
};

struct SearchCase {
    const char* what;
    std::vector<WindowSpec> windows;  // in creation order
    int hooked;                       // index into windows, -1 for none
};

TEST_F(HostWindowSearch, MatchesClassNameOrTitleByCaseSensitivePrefix)
{
    const SearchCase cases[] = {
        {"title begins with an entry, class does not", {{"QvxPlain", "QvxHost - scene 1"}}, 0},
        {"class begins with an entry, no title", {{"QvxHostFrame", ""}}, 0},
        {"the entry alone as title", {{"QvxPlain", "QvxHost"}}, 0},
        {"the second entry", {{"QvxPlain", "QvxAlt 2"}}, 0},
        {"class shorter than the entry", {{"QvxHos", ""}}, -1},
        {"title shorter than the entry", {{"QvxPlain", "QvxHos"}}, -1},
        {"lower-case title", {{"QvxPlain", "qvxhost - scene"}}, -1},
        {"upper-case title", {{"QvxPlain", "QVXHOST"}}, -1},
        {"entry inside the title", {{"QvxPlain", "Scene - QvxHost"}}, -1},
        {"an untitled foreign window does not stop the search",
         {{"QvxPlain", "QvxAlt"}, {"QvxPlain", ""}},
         0},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const WindowSpec& window : c.windows)
            Make(window.className, window.title);
        CHostWindowWatch::Hook();
        for (size_t i = 0; i < windows.size(); ++i)
            EXPECT_EQ(IsHooked(windows[i]), static_cast<int>(i) == c.hooked) << "window " << i;
        for (HWND window : windows)
            DestroyWindow(window);
        windows.clear();
    }
}

TEST_F(HostWindowSearch, FirstMatchingWindowInEnumerationOrderWins)
{
    HWND a = Make("QvxPlain", "QvxHost - first");
    HWND b = Make("QvxHostFrame", "");
    const bool aFirst = EnumeratedBefore(a, b);
    CHostWindowWatch::Hook();
    EXPECT_EQ(IsHooked(a), aFirst);
    EXPECT_EQ(IsHooked(b), !aFirst);
}

TEST_F(HostWindowSearch, SecondHookLeavesTheHookedWindowAlone)
{
    HWND first = Make("QvxPlain", "QvxHost");
    CHostWindowWatch::Hook();
    ASSERT_TRUE(IsHooked(first));
    HWND second = Make("QvxPlain", "QvxAlt");
    CHostWindowWatch::Hook();
    EXPECT_TRUE(IsHooked(first));
    EXPECT_FALSE(IsHooked(second));
}

TEST_F(HostWindowSearch, NoNameListFindsNothing)
{
    HWND window = Make("QvxHostFrame", "QvxHost");
    EXPECT_EQ(CHostWindowWatch::SetWindowNames(nullptr), nullptr);
    CHostWindowWatch::Hook();
    EXPECT_FALSE(IsHooked(window));
}

TEST_F(HostWindowSearch, ProcedureAlreadyOursIsNotStoredAsItsOwnPrevious)
{
    HWND window = Make("QvxPlain", "QvxHost");
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(CHostWindowWatch::WndProc));
    CHostWindowWatch::Hook();
    // Calling itself as its own previous procedure would overflow the stack.
    EXPECT_EQ(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("QvxHost 2")), TRUE);
    char title[32] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "QvxHost 2");
}

TEST_F(HostWindowSearch, MatchingWindowOfAnotherProcessIsSkipped)
{
    HWND ours = Make("QvxPlain", "QvxHost - ours");
    const std::string ready = "QvxOwnerReady" + std::to_string(GetCurrentProcessId());
    const std::string quit = "QvxOwnerQuit" + std::to_string(GetCurrentProcessId());
    HANDLE readyEvent = CreateEventA(nullptr, TRUE, FALSE, ready.c_str());
    HANDLE quitEvent = CreateEventA(nullptr, TRUE, FALSE, quit.c_str());
    std::string command = "\"" + ExecutableFolder() + "window_owner.exe\" QvxHostFrame \"QvxHost - other\" " +
                          ready + " " + quit;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    ASSERT_EQ(WaitForSingleObject(readyEvent, 10000), WAIT_OBJECT_0);
    HWND other = FindWindowA("QvxHostFrame", "QvxHost - other");
    ASSERT_NE(other, nullptr);
    // The other process's window is met first, so skipping it is what finds ours.
    EXPECT_TRUE(EnumeratedBefore(other, ours));

    CHostWindowWatch::Hook();
    EXPECT_TRUE(IsHooked(ours));
    EXPECT_NE(WindowProcedure(other), CHostWindowWatch::WndProc);

    SetEvent(quitEvent);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(readyEvent);
    CloseHandle(quitEvent);
}

// A window that answers WM_GETTEXT with another text than the one it was made with.
const char* g_answeredTitle = "";

LRESULT CALLBACK AnsweringTitleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETTEXT && wParam > 0) {
        lstrcpynA(reinterpret_cast<char*>(lParam), g_answeredTitle, static_cast<int>(wParam));
        return lstrlenA(reinterpret_cast<char*>(lParam));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window of the searching thread is found by the title it answers with, as
// when its title is asked for (the search runs on the host's own thread when
// the host loads the library from it).
TEST_F(HostWindowSearch, WindowOfThisThreadIsFoundByTheTitleItAnswers)
{
    struct Case {
        const char* made;
        const char* answered;
        bool hooked;
    };
    const Case cases[] = {
        {"Scene", "QvxHost - answered", true},
        {"QvxHost - made", "Scene", false},
    };
    RegisterTestClass("QvxAnswersTitle", AnsweringTitleProc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered);
        HWND window = Make("QvxAnswersTitle", c.made);
        g_answeredTitle = c.answered;
        CHostWindowWatch::Hook();
        EXPECT_EQ(IsHooked(window), c.hooked);
        DestroyWindow(window);
        windows.clear();
    }
}

struct BusyOwner {
    HANDLE made = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
};

DWORD WINAPI BusyOwnerThread(void* context)
{
    BusyOwner* owner = static_cast<BusyOwner*>(context);
    owner->window = CreateTestWindow("QvxPlain", "QvxHost - busy thread");
    SetEvent(owner->made);
    WaitForSingleObject(owner->release, INFINITE);  // answers nothing meanwhile
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    DestroyWindow(owner->window);
    return 0;
}

DWORD WINAPI HookThread(void*)
{
    CHostWindowWatch::Hook();
    return 0;
}

// A window whose thread answers no message while the search runs (as when it
// waits for the loader lock that the library entry holds): its title is read
// without asking the thread, and the window is still found.
TEST_F(HostWindowSearch, WindowOfThreadThatAnswersNoMessageIsFoundWithoutWaiting)
{
    BusyOwner owner;
    HANDLE thread = CreateThread(nullptr, 0, BusyOwnerThread, &owner, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(owner.made, 10000), WAIT_OBJECT_0);

    HANDLE search = CreateThread(nullptr, 0, HookThread, nullptr, 0, nullptr);
    const DWORD waited = WaitForSingleObject(search, 5000);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the search waited for the window's thread";
    if (waited != WAIT_OBJECT_0) {
        SetEvent(owner.release);
        WaitForSingleObject(search, INFINITE);
    }
    // Looked at while the window's thread still waits: once released it
    // destroys the window, which takes our procedure off it again.
    EXPECT_TRUE(IsHooked(owner.window));
    SetEvent(owner.release);

    WaitForSingleObject(thread, INFINITE);
    for (HANDLE h : {search, thread, owner.made, owner.release})
        CloseHandle(h);
}

}  // namespace
