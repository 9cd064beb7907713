// The host-window watch: ties output to the host application's main window.
//
// At process attach the library pins itself, finds the host's top-level
// window among its own process's windows (class name, else title, beginning
// with one of the deliverable's kHostWindowNames) and subclasses it. Output
// then follows the host's activation, and the HAL is closed and handed back
// to its adapter when the host window is destroyed.
//
// At WM_DESTROY of the host window, after the host's own procedure: the
// window procedure is put back, output switched off, the converter and the
// HAL closed and the adapter's release callback called (it may delete the
// HAL), all inside the frame guard, so a frame in progress on another thread
// finishes first and a later frame finds no HAL.
//
// All state is process-wide; g_hostWindowWatch carries none of its own.
#pragma once

#include <windows.h>

class CHalConvert;

// The adapter's release callback, called with the int it registered.
typedef void (*HalReleaseCallback)(int argument);

// The host-window names of the deliverable being built (prefixes of the host
// window's class name or title, case counts), ending with NULL. Each
// deliverable links one definition.
extern const char* const kHostWindowNames[];

class CHostWindowWatch {
public:
    // The adapters' side, from any thread. The first two take the watch lock
    // only. SetOutputActive also takes the frame guard (recursive, so a frame
    // may call it while holding one): like every frame operation, call it
    // with no adapter lock held unless the frame guard is held first.
    static void SetReleaseCallback(HalReleaseCallback callback, int argument);
    static void SetHal(CHalConvert* hal);
    // Non-zero switches output on (the device runs; the output state is 1
    // even when the device is not open yet), 0 off (black frame, device
    // stopped, mode released, so the next configure reopens). Returns 0 with
    // no HAL registered, else 1.
    static int SetOutputActive(int on);

    // The library's module handle once Init ran (the 3ds max plug-in loads
    // its resource texts from it), else NULL.
    static HMODULE ModuleHandle();

    // The library entry's side.
    static void Init(HMODULE module);
    static void PinModule();
    static const char* const* SetWindowNames(const char* const* names);
    static void Hook();

    static BOOL CALLBACK FindWindowProc(HWND window, LPARAM unused);
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static void Unhook();
    static void ReleaseHal();

    static HMODULE s_module;
    static const char* const* s_names;
    static HWND s_window;
    static WNDPROC s_previous;
    static CHalConvert* s_hal;
    static HalReleaseCallback s_releaseCallback;
    static int s_releaseArgument;
    static int s_outputActive;
    static char s_text[260];
};

extern CHostWindowWatch g_hostWindowWatch;
