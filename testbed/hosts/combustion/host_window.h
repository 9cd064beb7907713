// combustion's main window: made on a thread of its own that pumps messages,
// before the host loads any plug-in, so the plug-in finds it when it is
// attached. The window goes when the host closes it (WM_CLOSE), as when the
// user quits.
#pragma once

#include <windows.h>

#include <string>

class HostMainWindow {
public:
    // Class name and title; combustion's begin with "[combustion]".
    explicit HostMainWindow(const char* className = "[combustion] Main",
                            const char* title = "[combustion] untitled");
    ~HostMainWindow();  // closes the window if it is still there
    HostMainWindow(const HostMainWindow&) = delete;
    HostMainWindow& operator=(const HostMainWindow&) = delete;

    HWND hwnd() const { return m_hwnd; }
    DWORD threadId() const { return m_threadId; }

    // Asks the window's thread to close the window and returns at once.
    void CloseAsync();
    // Waits until the window is destroyed and its thread has ended.
    bool WaitClosed(DWORD milliseconds = 10000);
    // Both.
    bool Close(DWORD milliseconds = 10000);

    // The window thread's body: makes the window, signals `ready`, pumps.
    void RunThread(HANDLE ready);

private:

    std::string m_className;
    std::string m_title;
    HWND m_hwnd = nullptr;
    DWORD m_threadId = 0;
    HANDLE m_thread = nullptr;
};
