// A test's second thread: runs a callable on a Win32 thread of its own.
// Wait tells whether it has finished within a time; Join, and the
// destructor, wait for it to finish, so the callable may use the test's
// locals by reference.
#pragma once

#include <windows.h>
#include <process.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

class TestThread {
public:
    explicit TestThread(std::function<void()> body)
        : body_(std::move(body)),
          handle_(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Run, this, 0, nullptr)))
    {
    }
    ~TestThread()
    {
        Join();
        if (handle_) CloseHandle(handle_);
    }
    TestThread(const TestThread&) = delete;
    TestThread& operator=(const TestThread&) = delete;

    // True once the callable has returned; waits at most timeoutMs for it.
    bool Wait(DWORD timeoutMs) { return handle_ && WaitForSingleObject(handle_, timeoutMs) == WAIT_OBJECT_0; }

    // A thread still running after a minute is stuck (a held call that a
    // failed assertion never let go): the process ends then, rather than
    // the test waiting out its whole time-out.
    void Join()
    {
        if (handle_ && !Wait(60000)) {
            fputs("TestThread: a thread of the test never finished\n", stderr);
            abort();
        }
    }

private:
    static unsigned __stdcall Run(void* self)
    {
        static_cast<TestThread*>(self)->body_();
        return 0;
    }

    std::function<void()> body_;
    HANDLE handle_;
};
