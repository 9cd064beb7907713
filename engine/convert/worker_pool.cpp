#include "convert/worker_pool.h"

#include <process.h>

#include "convert/job_guard.h"
#include "loader/win32_status.h"

volatile LONG g_workerRefCount = 0;
DWORD g_workerThreadId[2];
HANDLE g_workerThread[2];
HANDLE g_workerReady[2];

namespace {

// Until the event is signalled or the thread has ended: true for the event.
bool WaitForEventOrEnd(HANDLE event, HANDLE thread)
{
    HANDLE handles[2] = {event, thread};
    return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0;
}

// How long a job may take before the poster looks at each worker on its own.
// Only a worker that has ended without finishing ever makes it wait this long.
constexpr DWORD kBothDoneMs = 100;

void CloseAndClear(HANDLE& handle)
{
    if (handle) CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

int StartWorkers()
{
    if (InterlockedIncrement(&g_workerRefCount) != 1) return 1;
    for (int i = 0; i < 2; ++i) {
        g_workerThreadId[i] = 0;
        g_workerThread[i] = nullptr;
        g_workerReady[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        // A worker that could not say it is ready is not started: its posts fail.
        if (!g_workerReady[i]) continue;
        unsigned id = 0;
        g_workerThread[i] = reinterpret_cast<HANDLE>(
            _beginthreadex(nullptr, 0, WorkerProc, reinterpret_cast<void*>(static_cast<INT_PTR>(i)),
                           0, &id));
        if (g_workerThread[i]) g_workerThreadId[i] = id;
    }
    for (int i = 0; i < 2; ++i)
        if (g_workerThread[i]) WaitForEventOrEnd(g_workerReady[i], g_workerThread[i]);
    return 1;
}

int StopWorkers()
{
    if (InterlockedDecrement(&g_workerRefCount) != 0) return 1;
    PostThreadMessageA(g_workerThreadId[0], WM_QUIT, 0, 0);
    PostThreadMessageA(g_workerThreadId[1], WM_QUIT, 0, 0);
    // A worker that has left its loop has signalled its event; one that
    // ended some other way never will, and its handle tells.
    for (int i = 0; i < 2; ++i)
        if (g_workerThread[i]) WaitForEventOrEnd(g_workerReady[i], g_workerThread[i]);
    for (int i = 0; i < 2; ++i) {
        CloseAndClear(g_workerThread[i]);
        CloseAndClear(g_workerReady[i]);
        g_workerThreadId[i] = 0;
    }
    return 1;
}

int GetWorkerMessage(MSG* out)
{
    const BOOL result = GetMessageA(out, nullptr, 0, 0);
    return (result == 0 || result == -1) ? 0 : 1;
}

unsigned __stdcall WorkerProc(void* index)
{
    const int i = static_cast<int>(reinterpret_cast<INT_PTR>(index));
    MSG message;
    // Creates this thread's message queue before anyone may post to it.
    PeekMessageA(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE);
    SetEvent(g_workerReady[i]);
    while (GetWorkerMessage(&message)) {
        if (message.wParam == 0) continue;
        ConvertJob* job = reinterpret_cast<ConvertJob*>(message.wParam);
        job->status[i] = RunFieldGuarded(*job, i);
        SetEvent(job->done[i]);
    }
    SetEvent(g_workerReady[i]);
    return 0;
}

int PostToWorkers(UINT message, WPARAM wParam, LPARAM lParam)
{
    int sum = PostThreadMessageA(g_workerThreadId[0], message, wParam, lParam);
    sum += PostThreadMessageA(g_workerThreadId[1], message, wParam, lParam);
    return sum;
}

HRESULT RunJobOnWorkers(ConvertJob* job)
{
    job->done[0] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    job->done[1] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HRESULT result = S_OK;
    if (!job->done[0] || !job->done[1]) result = StatusFromWin32Error(GetLastError(), E_FAIL);
    bool posted[2] = {false, false};
    for (int i = 0; i < 2 && SUCCEEDED(result); ++i) {
        job->status[i] = S_OK;
        posted[i] = g_workerThread[i] &&
                    PostThreadMessageA(g_workerThreadId[i], WM_COMMAND,
                                       reinterpret_cast<WPARAM>(job), 0);
        if (!posted[i]) result = StatusFromWin32Error(GetLastError(), E_FAIL);
    }
    // Both workers usually finish at about the same time: one wait for both
    // events. When that takes longer (or a post failed), each worker is waited
    // for on its event or its thread's end, so that a worker that has ended is
    // noticed. Whatever failed, every worker that got the job is waited for:
    // it writes into the destination and reads the job until it signals.
    const bool bothDone = posted[0] && posted[1] &&
                          WaitForMultipleObjects(2, job->done, TRUE, kBothDoneMs) == WAIT_OBJECT_0;
    for (int i = 0; i < 2; ++i) {
        if (!posted[i]) continue;
        HRESULT status;
        if (bothDone || WaitForEventOrEnd(job->done[i], g_workerThread[i]))
            status = job->status[i];
        else
            status = E_FAIL;  // the worker ended without finishing its field
        if (SUCCEEDED(result)) result = status;
    }
    CloseAndClear(job->done[0]);
    CloseAndClear(job->done[1]);
    return result;
}
