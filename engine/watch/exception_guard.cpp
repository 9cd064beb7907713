#include "watch/exception_guard.h"

#include <windows.h>

namespace {

// A registration record on the guard's own stack, linked in at the head of
// the thread's exception list; the system calls its handler first for an
// exception raised deeper in.
struct GuardRecord {
    GuardRecord* next;
    void* handler;
    void* resume[5];  // __builtin_setjmp's buffer
};

// The head of the thread's exception list: the first field of the thread
// information block, at fs:[0]. Volatile asm: the compiler sees no reader of
// the store and would otherwise drop it.
GuardRecord* ReadExceptionList()
{
    GuardRecord* head;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(head));
    return head;
}

void WriteExceptionList(GuardRecord* head)
{
    __asm__ volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

EXCEPTION_DISPOSITION NTAPI GuardHandler(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*)
{
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    // Every exception ends here: unwind the records above ours (the
    // dispatcher's own among them), then resume in the guard.
    RtlUnwind(frame, nullptr, record, nullptr);
    __builtin_longjmp(static_cast<GuardRecord*>(frame)->resume, 1);
}

}  // namespace

__attribute__((noinline)) bool RunUnderExceptionGuard(void (*body)(void*), void* context)
{
    GuardRecord guard;
    guard.next = ReadExceptionList();
    guard.handler = reinterpret_cast<void*>(GuardHandler);
    volatile bool completed = false;
    if (__builtin_setjmp(guard.resume) == 0) {
        WriteExceptionList(&guard);
        body(context);
        completed = true;
    }
    // Both paths: our record leaves the list (after RtlUnwind it is the head).
    WriteExceptionList(guard.next);
    return completed;
}
