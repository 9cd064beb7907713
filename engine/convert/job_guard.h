// Runs a conversion job's field so that nothing raised inside it leaves the
// worker thread: a C++ exception or a structured exception (an access
// violation in a kernel, say) is caught, reported through CallHook and
// turned into a failure status. The worker then signals its done event and
// serves the next job.
#pragma once

#include <windows.h>

#include "convert/convert_job.h"

// S_OK when job.fn returned (its own result is not examined); E_FAIL after a
// structured exception, E_UNEXPECTED after a C++ exception.
HRESULT RunFieldGuarded(const ConvertJob& job, int threadIndex);
