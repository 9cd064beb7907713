#include "convert/job_guard.h"

#include "loader/call_hook.h"

// gcc for i686 has no __try/__except: the guard links a registration record
// of its own into the thread's exception list (fs:[0]), and its handler
// unwinds to it and jumps back into the guard.

namespace {

struct GuardRecord {
    GuardRecord* previous;  // the two fields the system walks, in this order
    void* handler;
    void* resume[5];        // __builtin_setjmp buffer
    DWORD code;
};

GuardRecord* ExceptionList()
{
    GuardRecord* head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void SetExceptionList(GuardRecord* head) { __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory"); }

EXCEPTION_DISPOSITION NTAPI GuardHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*)
{
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    GuardRecord* guard = static_cast<GuardRecord*>(frame);
    guard->code = record->ExceptionCode;
    // Lets every handler above ours unwind; fs:[0] is our record afterwards.
    RtlUnwind(frame, nullptr, record, nullptr);
    __builtin_longjmp(guard->resume, 1);
}

HRESULT StatusFromExceptionCode(DWORD code)
{
    const HRESULT status = static_cast<HRESULT>(code);
    return FAILED(status) ? status : E_FAIL;
}

}  // namespace

HRESULT RunFieldGuarded(const ConvertJob& job, int threadIndex)
{
    volatile HRESULT result = S_OK;
    GuardRecord guard;
    guard.previous = ExceptionList();
    guard.handler = reinterpret_cast<void*>(&GuardHandler);
    guard.code = 0;
    SetExceptionList(&guard);
    if (__builtin_setjmp(guard.resume) == 0) {
        try {
            job.fn(job.srcRect, job.src, job.dstRect, job.dst, threadIndex, job.colorSpace);
        } catch (...) {
            result = E_UNEXPECTED;
        }
    } else {
        // A kernel may have been left in MMX state.
        __asm__ volatile("emms");
        result = StatusFromExceptionCode(guard.code);
    }
    SetExceptionList(guard.previous);
    if (FAILED(result)) CallHook();
    return result;
}
