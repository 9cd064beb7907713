/*
 * Creates a top-level window on a thread of its own that owns it and pumps its messages. The
 * constructor starts that thread through WindowThread and blocks until RunThread signals the ready
 * event, so hwnd() and threadId() are set when construction returns. Closing runs WM_CLOSE through
 * DefWindowProcA, which destroys the window. WM_DESTROY then posts the quit message that ends the
 * pump, and the class is unregistered as the thread exits; WaitClosed waits for that exit.
 */
#include "host_window.h"

#include <process.h>

namespace {

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

struct StartArgs {
    HostMainWindow* window;
    HANDLE ready;
};

unsigned __stdcall WindowThread(void* p)
{
    StartArgs* args = static_cast<StartArgs*>(p);
    args->window->RunThread(args->ready);
    return 0;
}

}  // namespace

HostMainWindow::HostMainWindow(const char* className, const char* title)
    : m_className(className), m_title(title)
{
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    StartArgs args = {this, ready};
    m_thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, WindowThread, &args, 0, nullptr));
    // args lives on this stack frame, so the wait keeps it valid until the thread has read it. If
    // the thread never started, there is nothing to wait for.
    if (m_thread) WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
}

HostMainWindow::~HostMainWindow()
{
    Close();
    if (m_thread) CloseHandle(m_thread);
}

void HostMainWindow::RunThread(HANDLE ready)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = m_className.c_str();
    RegisterClassA(&wc);
    m_hwnd = CreateWindowExA(0, m_className.c_str(), m_title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                             640, 480, nullptr, nullptr, wc.hInstance, nullptr);
    m_threadId = GetCurrentThreadId();
    SetEvent(ready);
    // ready is set even when creation failed, so the constructor never hangs; the thread then ends
    // at once and hwnd() stays NULL.
    if (!m_hwnd) return;

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    UnregisterClassA(m_className.c_str(), wc.hInstance);
}

void HostMainWindow::CloseAsync()
{
    if (m_hwnd) PostMessageA(m_hwnd, WM_CLOSE, 0, 0);
}

bool HostMainWindow::WaitClosed(DWORD milliseconds)
{
    if (!m_thread) return true;
    return WaitForSingleObject(m_thread, milliseconds) == WAIT_OBJECT_0;
}

bool HostMainWindow::Close(DWORD milliseconds)
{
    // A thread that has already ended needs no WM_CLOSE.
    if (m_thread && WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0) return true;
    CloseAsync();
    return WaitClosed(milliseconds);
}
