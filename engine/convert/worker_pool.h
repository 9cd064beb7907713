// The process-wide pair of conversion workers, shared by every CConvert.
// Each worker takes jobs from its thread message queue: a message whose
// wParam is non-zero carries the address of a ConvertJob.
#pragma once

#include <windows.h>

#include "convert/convert_job.h"

extern volatile LONG g_workerRefCount;
extern DWORD g_workerThreadId[2];
// Owned by the pool and closed by the last StopWorkers, so that a poster and
// StopWorkers can always see whether a worker has ended.
extern HANDLE g_workerThread[2];
// Worker i signals its event once its queue exists and once more as it
// leaves its message loop.
extern HANDLE g_workerReady[2];

// Takes a hold on the pool; the first holder starts both workers and returns
// once each is ready (or has ended). Returns 1.
int StartWorkers();
// Gives a hold back; the last holder ends both workers and returns once each
// has left its loop (or had ended before). Returns 1.
int StopWorkers();
// The thread procedure; its argument is the worker index, 0 or 1.
unsigned __stdcall WorkerProc(void* index);
// GetMessageA for the calling thread: 1 when a message was taken, 0 on
// WM_QUIT or failure.
int GetWorkerMessage(MSG* out);
// Posts one thread message to worker 0, then to worker 1; the sum of the two
// PostThreadMessageA results.
int PostToWorkers(UINT message, WPARAM wParam, LPARAM lParam);

// Posts the job to both workers (WM_COMMAND, wParam = its address) and waits
// until each has finished its field or has ended. Creates and closes the
// job's done events itself. S_OK, or the failure of the first worker that
// could not convert its field.
HRESULT RunJobOnWorkers(ConvertJob* job);
