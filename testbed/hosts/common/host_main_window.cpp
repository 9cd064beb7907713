/*
 * Runs a window on its own message-pumping thread and lets other threads run code there. The
 * constructor blocks on m_ready until RunThread has made the window and the thread's message
 * queue. Run passes a borrowed std::function through SendMessageA and gets back its result. Post
 * hands over a heap copy, which WindowProc runs and deletes. The window ends by WM_CLOSE or by the
 * kDestroyWindow thread message; WM_DESTROY then ends the pump and the thread exits, which
 * ThreadEnded and WaitClosed observe.
 */
#include "host_main_window.h"

#include <process.h>

namespace {

constexpr UINT kRunWork = WM_APP + 0x100;    // lParam: the std::function<INT_PTR()> to run
constexpr UINT kPostedWork = WM_APP + 0x101; // lParam: a std::function<void()> to run and delete
constexpr UINT kDestroyWindow = WM_APP + 0x102;  // a thread message

}  // namespace

HostMainWindow::HostMainWindow(const char* className, const char* title, int width, int height)
    : m_className(className), m_title(title), m_width(width), m_height(height)
{
    m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Thread, this, 0, nullptr));
    if (m_thread) WaitForSingleObject(m_ready, INFINITE);
    CloseHandle(m_ready);
    m_ready = nullptr;
}

HostMainWindow::~HostMainWindow()
{
    Close();
    if (m_thread) CloseHandle(m_thread);
}

unsigned __stdcall HostMainWindow::Thread(void* self)
{
    static_cast<HostMainWindow*>(self)->RunThread();
    return 0;
}

void HostMainWindow::RunThread()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = m_className.c_str();
    RegisterClassA(&wc);
    m_hwnd = CreateWindowExA(0, m_className.c_str(), m_title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                             m_width, m_height, nullptr, nullptr, wc.hInstance, nullptr);
    m_threadId = GetCurrentThreadId();
    MSG msg;
    // Done before SetEvent, so a DestroyAsync called right after the constructor returns finds a
    // queue to post to instead of failing.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
    SetEvent(m_ready);
    if (!m_hwnd) return;

    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // Thread messages have no hwnd, so DispatchMessageA would not route them to WindowProc.
        // They are handled here, on the thread that made the window, as DestroyWindow requires.
        if (!msg.hwnd && msg.message == kDestroyWindow) {
            DestroyWindow(m_hwnd);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    UnregisterClassA(m_className.c_str(), wc.hInstance);
}

LRESULT CALLBACK HostMainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kRunWork:
        // lParam is the caller's function; it stays alive because SendMessageA blocks until this
        // returns, and its INT_PTR becomes Run's result.
        return (*reinterpret_cast<const std::function<INT_PTR()>*>(lParam))();
    case kPostedWork: {
        auto* work = reinterpret_cast<std::function<void()>*>(lParam);
        (*work)();
        // Ownership passed here once PostMessageA succeeded in Post.
        delete work;
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool HostMainWindow::ThreadEnded() const
{
    return !m_thread || WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0;
}

INT_PTR HostMainWindow::Run(const std::function<INT_PTR()>& work)
{
    // On the window thread the work runs directly, with no message round trip.
    if (GetCurrentThreadId() == m_threadId) return work();
    if (!m_hwnd || !IsWindow(m_hwnd)) return -1;
    return SendMessageA(m_hwnd, kRunWork, 0, reinterpret_cast<LPARAM>(&work));
}

void HostMainWindow::Post(std::function<void()> work)
{
    auto* queued = new std::function<void()>(std::move(work));
    // If there is no window or the post fails, nothing else will ever free the copy, so it is
    // deleted here and the work is dropped.
    if (!m_hwnd || !PostMessageA(m_hwnd, kPostedWork, 0, reinterpret_cast<LPARAM>(queued)))
        delete queued;
}

void HostMainWindow::CloseAsync()
{
    // Once the thread has ended, the window is already destroyed and nothing is posted.
    if (m_hwnd && !ThreadEnded()) PostMessageA(m_hwnd, WM_CLOSE, 0, 0);
}

void HostMainWindow::DestroyAsync()
{
    if (m_threadId && !ThreadEnded()) PostThreadMessageA(m_threadId, kDestroyWindow, 0, 0);
}

bool HostMainWindow::WaitClosed(DWORD milliseconds)
{
    if (!m_thread) return true;
    return WaitForSingleObject(m_thread, milliseconds) == WAIT_OBJECT_0;
}

bool HostMainWindow::Close(DWORD milliseconds)
{
    if (ThreadEnded()) return true;
    CloseAsync();
    return WaitClosed(milliseconds);
}
