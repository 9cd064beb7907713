/*
 * Records the texts passed to OutputDebugStringA. The constructor publishes this object in
 * g_capture and puts Handler first in the vectored chain. Handler appends each text under m_lock
 * from whichever thread raised it, and Take swaps the texts out.
 */
#include "debug_text_capture.h"

namespace {
DebugTextCapture* volatile g_capture = nullptr;
}

DebugTextCapture::DebugTextCapture()
{
    InitializeCriticalSection(&m_lock);
    g_capture = this;
    m_handler = AddVectoredExceptionHandler(1, Handler);
}

DebugTextCapture::~DebugTextCapture()
{
    // The handler is removed first, before g_capture is cleared and the lock deleted.
    if (m_handler) RemoveVectoredExceptionHandler(m_handler);
    g_capture = nullptr;
    DeleteCriticalSection(&m_lock);
}

std::vector<std::string> DebugTextCapture::Take()
{
    EnterCriticalSection(&m_lock);
    std::vector<std::string> texts;
    texts.swap(m_texts);
    LeaveCriticalSection(&m_lock);
    return texts;
}

LONG CALLBACK DebugTextCapture::Handler(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    DebugTextCapture* capture = g_capture;
    // Arguments: the length with the terminator, then the text.
    if (capture && record->ExceptionCode == DBG_PRINTEXCEPTION_C && record->NumberParameters >= 2) {
        const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
        const size_t length = static_cast<size_t>(record->ExceptionInformation[0]);
        if (text) {
            EnterCriticalSection(&capture->m_lock);
            // The count includes the terminator, so a length of 6 keeps 5 characters, and 0 keeps
            // none.
            capture->m_texts.emplace_back(text, length ? length - 1 : 0);
            LeaveCriticalSection(&capture->m_lock);
        }
    }
    // Continues the search, so the normal handling of the exception goes on.
    return EXCEPTION_CONTINUE_SEARCH;
}
