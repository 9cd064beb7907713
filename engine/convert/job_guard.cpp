#include "convert/job_guard.h"

#include "loader/call_hook.h"
#include "watch/exception_guard.h"

namespace {

struct FieldCall {
    const ConvertJob* job;
    int threadIndex;
    HRESULT result;
};

// Inside the structured-exception guard: a C++ exception ends here too.
void RunField(void* context)
{
    FieldCall* call = static_cast<FieldCall*>(context);
    const ConvertJob& job = *call->job;
    try {
        job.fn(job.srcRect, job.src, job.dstRect, job.dst, call->threadIndex, job.colorSpace);
    } catch (...) {
        call->result = E_UNEXPECTED;
    }
}

}  // namespace

HRESULT RunFieldGuarded(const ConvertJob& job, int threadIndex)
{
    FieldCall call = {&job, threadIndex, S_OK};
    if (!RunUnderExceptionGuard(RunField, &call)) {
        // A kernel may have been left in MMX state.
        __asm__ volatile("emms");
        call.result = E_FAIL;
    }
    if (FAILED(call.result)) CallHook();
    return call.result;
}
