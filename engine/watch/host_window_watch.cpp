#include "watch/host_window_watch.h"

#include <mbstring.h>
#include <string.h>

#include "hal/hal_convert.h"
#include "watch/exception_guard.h"
#include "watch/frame_guard.h"
#include "watch/watch_lock.h"

CHostWindowWatch g_hostWindowWatch;

HMODULE CHostWindowWatch::s_module = nullptr;
const char* const* CHostWindowWatch::s_names = nullptr;
HWND CHostWindowWatch::s_window = nullptr;
WNDPROC CHostWindowWatch::s_previous = nullptr;
CHalConvert* CHostWindowWatch::s_hal = nullptr;
HalReleaseCallback CHostWindowWatch::s_releaseCallback = nullptr;
int CHostWindowWatch::s_releaseArgument = 0;
int CHostWindowWatch::s_outputActive = 0;
char CHostWindowWatch::s_text[260];

namespace {

// The watch lock for one scope.
class WatchLockHold {
public:
    WatchLockHold() { EnterCriticalSection(&TheWatchLock()); }
    ~WatchLockHold() { LeaveCriticalSection(&TheWatchLock()); }
    WatchLockHold(const WatchLockHold&) = delete;
    WatchLockHold& operator=(const WatchLockHold&) = delete;
};

// Whether text begins with one of the names (case counts).
bool MatchesAnyName(const char* text, const char* const* names)
{
    for (; *names; ++names) {
        const size_t length = strlen(*names);
        if (_mbsnbcmp(reinterpret_cast<const unsigned char*>(text),
                      reinterpret_cast<const unsigned char*>(*names), length) == 0)
            return true;
    }
    return false;
}

// The window's title as the system keeps it. Asking the window (WM_GETTEXT)
// would send a message to another thread's window while the loader lock is
// held, and hang when that thread waits for the lock.
int ReadTitleWithoutMessage(HWND window, char* text, int capacity)
{
    wchar_t wide[260];
    if (InternalGetWindowText(window, wide, 260) <= 0)
        return 0;
    // Up to two bytes a character in the ANSI code page; cut to the buffer
    // as GetWindowTextA would.
    char narrow[2 * 260];
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    if (length <= 1)
        return 0;
    const int kept = length - 1 < capacity - 1 ? length - 1 : capacity - 1;
    memcpy(text, narrow, kept);
    text[kept] = 0;
    return kept;
}

// The title as GetWindowTextA gives it. A window of this thread is asked
// directly (a plain call of its own procedure, nothing waits), so it is found
// by the title it answers with; another thread's window is not asked at all.
int ReadTitle(HWND window, char* text, int capacity)
{
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        return GetWindowTextA(window, text, capacity);
    return ReadTitleWithoutMessage(window, text, capacity);
}

}  // namespace

HMODULE CHostWindowWatch::ModuleHandle() { return s_module; }

void CHostWindowWatch::Init(HMODULE module)
{
    if (s_module)
        return;
    s_module = module;
    TheWatchLock();
    PinModule();
    SetWindowNames(kHostWindowNames);
}

void CHostWindowWatch::PinModule()
{
    if (!s_module)
        return;
    // Pinned by handle: loading our own file again would take the loader
    // lock's path from inside the entry point. A pinned library stays until
    // the process ends, however often the host frees it.
    HMODULE pinned = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(s_module), &pinned);
}

const char* const* CHostWindowWatch::SetWindowNames(const char* const* names)
{
    s_names = names;
    return names;
}

void CHostWindowWatch::Hook()
{
    if (s_window)
        return;
    EnumWindows(FindWindowProc, 0);
    if (!s_window)
        return;
    const WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongA(s_window, GWL_WNDPROC));
    if (current == WndProc) {
        // Already ours: storing it as its own previous procedure would make
        // every message call itself.
        s_window = nullptr;
        return;
    }
    s_previous = current;
    SetWindowLongA(s_window, GWL_WNDPROC, reinterpret_cast<LONG>(WndProc));
}

BOOL CALLBACK CHostWindowWatch::FindWindowProc(HWND window, LPARAM)
{
    if (!s_names)
        return FALSE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId())
        return TRUE;
    if (GetClassNameA(window, s_text, sizeof s_text) != 0 && MatchesAnyName(s_text, s_names)) {
        s_window = window;
        return FALSE;
    }
    if (ReadTitle(window, s_text, sizeof s_text) == 0)
        return TRUE;
    if (MatchesAnyName(s_text, s_names)) {
        s_window = window;
        return FALSE;
    }
    return TRUE;
}

namespace {

struct WindowCall {
    WNDPROC procedure;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

void CallPrevious(void* context)
{
    WindowCall* call = static_cast<WindowCall*>(context);
    call->result = CallWindowProcA(call->procedure, call->window, call->message, call->wParam,
                                   call->lParam);
}

}  // namespace

LRESULT CALLBACK CHostWindowWatch::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool ours = window == s_window;
    if (message == WM_DESTROY) {
        const WNDPROC previous = s_previous;
        const LRESULT result = previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                                        : DefWindowProcA(window, message, wParam, lParam);
        if (ours) {
            // Teardown waits for a frame in progress on another thread.
            CFrameGuard frame;
            Unhook();
        }
        return result;
    }
    if (message == WM_ACTIVATEAPP && ours)
        SetOutputActive(static_cast<int>(wParam & 1));
    // No lock is held while the host's own procedure runs.
    const WNDPROC previous = s_previous;
    if (!previous)
        return DefWindowProcA(window, message, wParam, lParam);
    // A fault in the host's own procedure ends here; the message returns 0.
    WindowCall call = {previous, window, message, wParam, lParam, 0};
    if (!RunUnderExceptionGuard(CallPrevious, &call))
        return 0;
    return call.result;
}

void CHostWindowWatch::Unhook()
{
    bool halRegistered;
    {
        WatchLockHold lock;
        if (s_window && s_previous) {
            // Only while ours is still the window's procedure: a subclass put
            // on top of ours later still calls ours, which then passes on to
            // the procedure kept here.
            if (reinterpret_cast<WNDPROC>(GetWindowLongA(s_window, GWL_WNDPROC)) == WndProc) {
                SetWindowLongA(s_window, GWL_WNDPROC, reinterpret_cast<LONG>(s_previous));
                s_previous = nullptr;
            }
        }
        s_window = nullptr;
        halRegistered = s_hal != nullptr;
    }
    if (halRegistered) {
        SetOutputActive(0);
        ReleaseHal();
    }
}

void CHostWindowWatch::ReleaseHal()
{
    // Held while converter and HAL close and the adapter's callback runs
    // (which deletes the HAL): a frame on another thread either finished
    // before or starts after, and then finds no HAL. The watch lock is held
    // only to read and clear the registration, so the callback may take the
    // adapter's own locks.
    CFrameGuard frame;
    CHalConvert* hal;
    {
        WatchLockHold lock;
        hal = s_hal;
    }
    if (hal) {
        hal->CConvert::Close();
        hal->CHal::Close();
    }
    HalReleaseCallback callback;
    int argument;
    {
        WatchLockHold lock;
        if (s_hal == hal)
            s_hal = nullptr;
        callback = s_releaseCallback;
        argument = s_releaseArgument;
        s_releaseCallback = nullptr;
        s_releaseArgument = 0;
    }
    if (callback)
        callback(argument);
}

int CHostWindowWatch::SetOutputActive(int on)
{
    // Also from the adapters' threads: the HAL cannot be released meanwhile.
    CFrameGuard frame;
    WatchLockHold lock;
    if (!s_hal)
        return 0;
    if (on) {
        // Reports 0 while the device is not open yet; the caller's configure
        // opens it next.
        s_hal->SetActive(1);
        s_outputActive = 1;
    } else {
        s_outputActive = 0;
        // Black frame, device stopped, mode released: the next configure reopens.
        s_hal->Stop();
    }
    return 1;
}

void CHostWindowWatch::SetReleaseCallback(HalReleaseCallback callback, int argument)
{
    WatchLockHold lock;
    s_releaseCallback = callback;
    s_releaseArgument = argument;
}

void CHostWindowWatch::SetHal(CHalConvert* hal)
{
    WatchLockHold lock;
    s_hal = hal;
}
