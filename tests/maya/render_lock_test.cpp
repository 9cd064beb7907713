// The render lock across processes: a holder process takes it in the probe
// library; this process contends for it through the same file or another.
#include <windows.h>

#include <aclapi.h>
#include <gtest/gtest.h>

#include <string>

#include "exe_dir.h"

namespace {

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
          tryingName_("render_lock_trying_" + tag + std::to_string(GetCurrentProcessId())),
          ready_(CreateEventA(nullptr, TRUE, FALSE, readyName_.c_str())),
          release_(CreateEventA(nullptr, TRUE, FALSE, releaseName_.c_str())),
          trying_(CreateEventA(nullptr, TRUE, FALSE, tryingName_.c_str()))
    {
        std::string command = "\"" + ExeDir() + "\\render_lock_holder.exe\" \"" + probe + "\" " +
                              readyName_ + " " + releaseName_ + " " + tryingName_;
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
        CloseHandle(trying_);
    }
    // Whether it is about to ask for the lock.
    bool WaitTrying() { return started_ && WaitForSingleObject(trying_, 10000) == WAIT_OBJECT_0; }
    bool WaitHeld() { return started_ && WaitForSingleObject(ready_, 10000) == WAIT_OBJECT_0; }
    void Release() { SetEvent(release_); }
    void Terminate()
    {
        TerminateProcess(process_.hProcess, 9);
        WaitForSingleObject(process_.hProcess, 10000);
    }

private:
    std::string readyName_, releaseName_, tryingName_;
    HANDLE ready_, release_, trying_;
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

// The probe file under a name never used before: a hard link (the same
// file, so the same byte, though its path is spelled otherwise) or a copy (a
// file of its own that nobody has used yet). The files stay until the next
// run, so that no copy takes over the identity, and with it the mutex name,
// of one deleted earlier in this run.
class ProbeName {
public:
    enum Kind { kLink, kCopy };
    explicit ProbeName(Kind kind)
        : path_(Folder() + "render_lock_probe_" + (kind == kLink ? "link_" : "copy_") +
                std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++count_) + ".dll")
    {
        if (count_ == 1) RemoveEarlierFiles();
        made_ = kind == kLink ? CreateHardLinkA(path_.c_str(), kProbe.c_str(), nullptr) != FALSE
                              : CopyFileA(kProbe.c_str(), path_.c_str(), FALSE) != FALSE;
    }
    bool made() const { return made_; }
    const std::string& path() const { return path_; }

private:
    static std::string Folder() { return ExeDir() + "\\names\\"; }
    static void RemoveEarlierFiles()
    {
        CreateDirectoryA(Folder().c_str(), nullptr);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((Folder() + "*.dll").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do
            DeleteFileA((Folder() + found.cFileName).c_str());
        while (FindNextFileA(search, &found));
        FindClose(search);
    }

    static inline int count_ = 0;
    std::string path_;
    bool made_ = false;
};

// A holder that ends inside the lock does not keep the others out for ever:
// neither one that waits already, nor one that asks only afterwards, nor one
// that reached the file by another name.
TEST(RenderLock, HolderThatEndsInsideTheLockDoesNotBlockTheOthers)
{
    struct Case {
        const char* what;
        ProbeName::Kind contenderName;  // the holder's: kProbe, or the copy
        bool asksAfterwards;
    };
    const Case cases[] = {
        {"same name, waiting", ProbeName::kCopy, false},
        {"same name, asking only afterwards", ProbeName::kCopy, true},
        {"other name, waiting", ProbeName::kLink, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeName name(c.contenderName);
        ASSERT_TRUE(name.made());
        const std::string holderPath = c.contenderName == ProbeName::kCopy ? name.path() : kProbe;
        Probe probe(name.path());
        ASSERT_NE(probe.module, nullptr);
        auto lockByte = probe.Entry<int (*)()>("ProbeLockByte");
        Holder holder(holderPath, "dead");
        ASSERT_TRUE(holder.WaitHeld());
        EXPECT_EQ(lockByte(), 1);
        if (c.asksAfterwards) holder.Terminate();
        {
            Contender contender(probe);
            if (!c.asksAfterwards) {
                EXPECT_FALSE(contender.Got(300));
                holder.Terminate();
            }
            EXPECT_TRUE(contender.Got(10000));
            EXPECT_EQ(lockByte(), 1);  // now held by the contender
        }
    }
}

// A process that ends while it waits for the lock lets nobody in beside the
// holder, even when it and the holder reached the file by different names.
TEST(RenderLock, WaiterThatEndsLetsNobodyInBesideTheHolder)
{
    ProbeName link(ProbeName::kLink);
    ASSERT_TRUE(link.made());
    Probe probe(link.path());
    ASSERT_NE(probe.module, nullptr);
    // This process has taken the lock before, as a host that rendered has.
    probe.Entry<LockFn>("ProbeLockRender")();
    probe.Entry<UnlockFn>("ProbeUnlockRender")();
    Holder holder(kProbe, "named");
    ASSERT_TRUE(holder.WaitHeld());
    {
        Holder waiter(link.path(), "waiter");
        ASSERT_TRUE(waiter.WaitTrying());
        Sleep(200);  // waiting for the lock by now
        waiter.Terminate();
    }
    Contender contender(probe);
    EXPECT_FALSE(contender.Got(300));
    holder.Release();
    EXPECT_TRUE(contender.Got(10000));
}

// The holder mutex's name for a probe file, as the probe itself makes it.
std::string MutexName(const std::string& file)
{
    Probe probe(kProbe);
    auto name = probe.Entry<int (*)(const wchar_t*, char*, int)>("ProbeMutexName");
    char text[128] = {};
    const std::wstring wide(file.begin(), file.end());
    return name && name(wide.c_str(), text, sizeof text) ? text : "";
}

// Every process that shares the byte must reach the mutex: it lives in the
// global namespace (the byte is shared across sessions), and its descriptor
// lets every user synchronise with it.
TEST(RenderLock, MutexIsGlobalAndEveryUserMaySynchroniseWithIt)
{
    ProbeName file(ProbeName::kCopy);
    ASSERT_TRUE(file.made());
    Probe probe(file.path());  // the first to load it makes the mutex
    ASSERT_NE(probe.module, nullptr);
    const std::string name = MutexName(file.path());
    ASSERT_EQ(name.compare(0, 7, "Global\\"), 0) << name;
    HANDLE mutex = OpenMutexA(READ_CONTROL, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetSecurityInfo(mutex, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &dacl, nullptr, &descriptor),
              static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(mutex);
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0,
                                         &everyone));
    DWORD granted = 0;
    for (WORD i = 0; dacl && i < dacl->AceCount; ++i) {
        ACE_HEADER* ace = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace))) continue;
        if (ace->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
        if (EqualSid(&allowed->SidStart, everyone)) granted |= allowed->Mask;
    }
    FreeSid(everyone);
    LocalFree(descriptor);
    EXPECT_EQ(granted & SYNCHRONIZE, DWORD(SYNCHRONIZE));
}

// The mutex as another user's process made it (every user may synchronise
// with it, nobody but its maker has all access): a holder that ends inside
// the lock is still recovered from, since every process takes part with the
// access it is given.
TEST(RenderLock, MutexMadeByAnotherUserStillRecoversADeadHolder)
{
    ProbeName file(ProbeName::kCopy);
    ASSERT_TRUE(file.made());
    const std::string name = MutexName(file.path());
    ASSERT_FALSE(name.empty());
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0,
                                         &everyone));
    DWORD aclWords[64];
    PACL acl = reinterpret_cast<PACL>(aclWords);
    ASSERT_TRUE(InitializeAcl(acl, sizeof aclWords, ACL_REVISION));
    ASSERT_TRUE(AddAccessAllowedAce(acl, ACL_REVISION, SYNCHRONIZE, everyone));
    SECURITY_DESCRIPTOR descriptor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE));
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};
    HANDLE made = CreateMutexA(&attributes, FALSE, name.c_str());
    FreeSid(everyone);
    ASSERT_NE(made, nullptr);

    Probe probe(file.path());
    ASSERT_NE(probe.module, nullptr);
    Holder holder(file.path(), "foreign");
    ASSERT_TRUE(holder.WaitHeld());
    holder.Terminate();
    Contender contender(probe);
    EXPECT_TRUE(contender.Got(10000));
    CloseHandle(made);
}

// A thread that owns the named mutex and ends without giving it back: 1 when
// it owned it.
DWORD WINAPI OwnAndEnd(void* mutexName)
{
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, static_cast<const char*>(mutexName));
    return mutex && WaitForSingleObject(mutex, 10000) == WAIT_OBJECT_0 ? 1 : 0;
}

// A process that could not reach the mutex (here: its name taken by another
// kind of object when the process loaded the file) still takes the lock, and
// no other process frees its byte: not even one that inherits the mutex
// abandoned by a process that ended while it owned it briefly.
TEST(RenderLock, HolderWithoutTheMutexIsNeverFreedByOthers)
{
    ProbeName file(ProbeName::kCopy);
    ASSERT_TRUE(file.made());
    const std::string name = MutexName(file.path());
    ASSERT_FALSE(name.empty());
    HANDLE squatter = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
    ASSERT_NE(squatter, nullptr);
    Holder holder(file.path(), "alone");
    ASSERT_TRUE(holder.WaitHeld());
    CloseHandle(squatter);

    Probe probe(file.path());  // makes the mutex now
    ASSERT_NE(probe.module, nullptr);
    HANDLE owner = CreateThread(nullptr, 0, OwnAndEnd, const_cast<char*>(name.c_str()), 0, nullptr);
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(WaitForSingleObject(owner, 10000), WAIT_OBJECT_0);
    DWORD owned = 0;
    GetExitCodeThread(owner, &owned);
    CloseHandle(owner);
    ASSERT_EQ(owned, 1u);

    Contender contender(probe);
    EXPECT_FALSE(contender.Got(300)) << "admitted beside a live holder";
    holder.Release();
    EXPECT_TRUE(contender.Got(10000));
}

}  // namespace
