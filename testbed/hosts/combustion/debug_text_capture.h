// Catches what code in this process writes to the debugger output
// (OutputDebugStringA): the call raises DBG_PRINTEXCEPTION_C, which a
// vectored handler sees before the system's own handling, when no debugger
// is attached. One capture at a time.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class DebugTextCapture {
public:
    DebugTextCapture();
    ~DebugTextCapture();
    DebugTextCapture(const DebugTextCapture&) = delete;
    DebugTextCapture& operator=(const DebugTextCapture&) = delete;

    // The texts written so far, in order, and forgets them.
    std::vector<std::string> Take();

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* info);

    PVOID m_handler;
    CRITICAL_SECTION m_lock;
    std::vector<std::string> m_texts;
};
