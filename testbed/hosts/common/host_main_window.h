// A host application's main window, made on a thread of its own that pumps
// messages. Hosts make it before they load a plug-in, so the plug-in finds
// the window when it is attached. Each host gives its own window class and
// title; work can be run on the window's thread, as the host's own window
// operations are, and the window ends either as when the user closes it
// (WM_CLOSE) or by DestroyWindow on its thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class HostMainWindow {
public:
    // Returns once the window exists or could not be made (hwnd() NULL).
    HostMainWindow(const char* className, const char* title, int width = 640, int height = 480);
    ~HostMainWindow();  // closes the window if it is still there
    HostMainWindow(const HostMainWindow&) = delete;
    HostMainWindow& operator=(const HostMainWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    DWORD threadId() const { return m_threadId; }

    // Runs `work` on the window's thread (at once when called there) and
    // returns its result; -1 when the window is gone.
    INT_PTR Run(const std::function<INT_PTR()>& work);
    // Queues `work` for the window's thread and returns at once.
    void Post(std::function<void()> work);

    // Asks the window's thread to close the window (WM_CLOSE) and returns at once.
    void CloseAsync();
    // Has the window's thread destroy the window without WM_CLOSE; returns at once.
    void DestroyAsync();
    // Waits until the window is destroyed and its thread has ended.
    bool WaitClosed(DWORD milliseconds = 10000);
    // CloseAsync and WaitClosed.
    bool Close(DWORD milliseconds = 10000);

private:
    static unsigned __stdcall Thread(void* self);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RunThread();
    bool ThreadEnded() const;

    std::string m_className;
    std::string m_title;
    int m_width;
    int m_height;
    HWND m_hwnd = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_thread = nullptr;
    HANDLE m_ready = nullptr;
};
