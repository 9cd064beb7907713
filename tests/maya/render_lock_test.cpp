// The render lock across processes: a holder process takes it in the probe
// library; this process contends for it through the same file or another.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ExeDir()
{
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.find_last_of('\\'));
}

using LockFn = int (*)();
using UnlockFn = void (*)();

struct Probe {
    explicit Probe(const std::string& path) : module(LoadLibraryA(path.c_str())) {}
    ~Probe()
    {
        if (module) FreeLibrary(module);
    }
    template <class Fn>
    Fn Entry(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    HMODULE module;
};

// A holder process with its own pair of events.
class Holder {
public:
    Holder(const std::string& probe, const std::string& tag)
        : readyName_("render_lock_ready_" + tag + std::to_string(GetCurrentProcessId())),
          releaseName_("render_lock_release_" + tag + std::to_string(GetCurrentProcessId())),
          ready_(CreateEventA(nullptr, TRUE, FALSE, readyName_.c_str())),
          release_(CreateEventA(nullptr, TRUE, FALSE, releaseName_.c_str()))
    {
        std::string command = "\"" + ExeDir() + "\\render_lock_holder.exe\" \"" + probe + "\" " +
                              readyName_ + " " + releaseName_;
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        started_ = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &si, &process_) != FALSE;
    }
    ~Holder()
    {
        Release();
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
                TerminateProcess(process_.hProcess, 1);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        CloseHandle(ready_);
        CloseHandle(release_);
    }
    bool WaitHeld() { return started_ && WaitForSingleObject(ready_, 10000) == WAIT_OBJECT_0; }
    void Release() { SetEvent(release_); }
    void Terminate()
    {
        TerminateProcess(process_.hProcess, 9);
        WaitForSingleObject(process_.hProcess, 10000);
    }

private:
    std::string readyName_, releaseName_;
    HANDLE ready_, release_;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// This process's attempt to take the lock, on a thread of its own.
class Contender {
public:
    explicit Contender(const Probe& probe)
        : lock_(probe.Entry<LockFn>("ProbeLockRender")),
          unlock_(probe.Entry<UnlockFn>("ProbeUnlockRender")),
          done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr))
    {
    }
    ~Contender()
    {
        SetEvent(leave_);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
        CloseHandle(done_);
        CloseHandle(leave_);
    }
    // Whether it got the lock within the time.
    bool Got(DWORD ms) { return WaitForSingleObject(done_, ms) == WAIT_OBJECT_0; }

private:
    static DWORD WINAPI Run(void* param)
    {
        auto* self = static_cast<Contender*>(param);
        self->lock_();
        SetEvent(self->done_);
        WaitForSingleObject(self->leave_, INFINITE);  // unlock on the thread that locked
        self->unlock_();
        return 0;
    }
    LockFn lock_;
    UnlockFn unlock_;
    HANDLE done_;
    HANDLE leave_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread_;
};

const std::string kProbe = ExeDir() + "\\render_lock_probe.dll";
const std::string kProbeCopy = ExeDir() + "\\copy\\render_lock_probe.dll";

TEST(RenderLock, SecondProcessOfTheSameFileWaitsForTheHolder)
{
    Probe probe(kProbe);
    ASSERT_NE(probe.module, nullptr);
    auto lockByte = probe.Entry<int (*)()>("ProbeLockByte");
    Holder holder(kProbe, "same");
    ASSERT_TRUE(holder.WaitHeld());
    EXPECT_EQ(lockByte(), 1);  // one byte, seen by both processes
    {
        Contender contender(probe);
        EXPECT_FALSE(contender.Got(300));
        holder.Release();
        EXPECT_TRUE(contender.Got(10000));
    }
    EXPECT_EQ(lockByte(), 0);
}

TEST(RenderLock, AnotherFileHasALockOfItsOwn)
{
    Probe probe(kProbe);
    ASSERT_NE(probe.module, nullptr);
    Holder holder(kProbeCopy, "copy");
    ASSERT_TRUE(holder.WaitHeld());
    Contender contender(probe);
    EXPECT_TRUE(contender.Got(10000));
}

TEST(RenderLock, HolderThatEndsInsideTheLockDoesNotBlockTheOthers)
{
    Probe probe(kProbe);
    ASSERT_NE(probe.module, nullptr);
    auto lockByte = probe.Entry<int (*)()>("ProbeLockByte");
    Holder holder(kProbe, "dead");
    ASSERT_TRUE(holder.WaitHeld());
    Contender contender(probe);
    EXPECT_FALSE(contender.Got(300));
    holder.Terminate();
    EXPECT_TRUE(contender.Got(10000));
    EXPECT_EQ(lockByte(), 1);  // now held by the contender
}

}  // namespace
