// Real top-level windows for the watch's tests: one window class per name,
// every window answering with its class's recording procedure.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Registers (once) a window class of that name whose procedure is
// DefWindowProcA behind a plain function of ours, so GetWindowLongA shows it.
inline LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

inline void RegisterTestClass(const char* name, WNDPROC procedure = TestWindowProc)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);  // a second registration fails harmlessly
}

// A hidden top-level window of this thread.
inline HWND CreateTestWindow(const char* className, const char* title)
{
    RegisterTestClass(className);
    return CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

inline WNDPROC WindowProcedure(HWND window)
{
    return reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
}

inline BOOL CALLBACK CollectWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// Top-level windows in the system's enumeration order.
inline std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Whether a comes before b in the enumeration.
inline bool EnumeratedBefore(HWND a, HWND b)
{
    for (HWND window : TopLevelWindows()) {
        if (window == a)
            return true;
        if (window == b)
            return false;
    }
    return false;
}

// The folder of the running executable, with a trailing backslash.
inline std::string ExecutableFolder()
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}
