// The plug-ins in testbed host processes: the executable-name test under the
// host program's copies, and the render lock between processes that loaded
// the same file, another build's file, or lost their holder.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "exe_dir.h"

namespace {

std::string Dist(const char* file) { return std::string(MAYA_DIST_DIR) + "\\" + file; }
std::string HostDir(const char* version) { return ExeDir() + "\\hosts\\" + version; }

const char kMaya7[] = "QuorvexVideoOut7.mll";
const char kMaya2008[] = "QuorvexVideoOut2008.mll";

// One run of the host program, reporting into a file of its own.
class HostRun {
public:
    // world: a device world file for the run, "" for the default world.
    HostRun(const std::string& exe, const std::string& steps, const std::string& world = "")
        : report_(ExeDir() + "\\report_" + std::to_string(GetCurrentProcessId()) + "_" +
                  std::to_string(++serial_) + ".txt")
    {
        DeleteFileA(report_.c_str());
        std::string command = "\"" + exe + "\" --report \"" + report_ + "\" " + steps;
        SetEnvironmentVariableA("TESTBED_DEVICE_WORLD", world.empty() ? nullptr : world.c_str());
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        started_ = CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                  nullptr, &si, &process_) != FALSE;
        SetEnvironmentVariableA("TESTBED_DEVICE_WORLD", nullptr);
    }
    ~HostRun()
    {
        if (!started_) return;
        if (!Finished(10000)) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
        DeleteFileA(report_.c_str());
    }
    bool started() const { return started_; }
    bool Finished(DWORD ms) const
    {
        return started_ && WaitForSingleObject(process_.hProcess, ms) == WAIT_OBJECT_0;
    }
    void Terminate()
    {
        TerminateProcess(process_.hProcess, 9);
        WaitForSingleObject(process_.hProcess, 10000);
    }
    std::vector<std::string> Report() const
    {
        std::vector<std::string> lines;
        std::ifstream in(report_);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The report's line that begins with the step's name, "" when none yet.
    std::string Line(const std::string& step) const
    {
        for (const auto& line : Report())
            if (line.compare(0, step.size() + 1, step + " ") == 0) return line;
        return "";
    }

private:
    static int serial_;
    std::string report_;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};
int HostRun::serial_;

std::string Steps(const char* title, const std::string& plugin)
{
    return std::string("window \"") + title + "\" load \"" + plugin +
           "\" init 1 render 64 48 1 device-log";
}

struct NameCase {
    const char* exe;
    bool shown;
};

// Render result, postProcess result and the stack check of the one callback.
TEST(HostProcesses, OnlyTheHostsOwnExecutableNameShowsImages)
{
    const NameCase cases[] = {
        {"maya.exe", true},
        {"MAYA.EXE", true},
        {"mayabatch.exe", false},
        {"maya.exe.bak", false},
    };
    for (const NameCase& c : cases) {
        HostRun run(HostDir("700") + "\\" + c.exe, Steps("Maya - testbed", Dist(kMaya7)));
        ASSERT_TRUE(run.Finished(30000)) << c.exe;
        EXPECT_EQ(run.Line("render"), c.shown ? "render 111" : "render 011") << c.exe;
        if (c.shown)
            EXPECT_NE(run.Line("device-calls"), "device-calls 0") << c.exe;
        else
            EXPECT_EQ(run.Line("device-calls"), "device-calls 0") << c.exe;
    }
}

// A host whose path is longer than MAX_PATH, cut by the system right after
// "\\maya.exe" (the file is maya.exe-long.exe): the name test must fail, not
// read on past the cut.
TEST(HostProcesses, CutExecutablePathFailsTheNameTest)
{
    std::wstring dir;
    for (wchar_t c : ExeDir()) dir += c;
    dir += L"\\deep";
    CreateDirectoryW((L"\\\\?\\" + dir).c_str(), nullptr);
    while (dir.size() < MAX_PATH - 9) {
        const size_t room = MAX_PATH - 9 - dir.size();
        dir += L"\\" + std::wstring(std::min<size_t>(room > 1 ? room - 1 : 1, 120), L'd');
        CreateDirectoryW((L"\\\\?\\" + dir).c_str(), nullptr);
    }
    ASSERT_EQ(dir.size() + 9, static_cast<size_t>(MAX_PATH));  // + "\\maya.exe"
    std::wstring source;
    for (wchar_t c : HostDir("700")) source += c;
    for (const wchar_t* file : {L"Foundation.dll", L"OpenMaya.dll", L"OpenMayaRender.dll",
                                L"MayaPluginCalls.dll", L"VrxCore.DLL"})
        ASSERT_TRUE(CopyFileW((source + L"\\" + file).c_str(),
                              (L"\\\\?\\" + dir + L"\\" + file).c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((source + L"\\maya.exe").c_str(),
                          (L"\\\\?\\" + dir + L"\\maya.exe-long.exe").c_str(), FALSE));
    // Started by a path relative to this folder: the full one is too long to name.
    ASSERT_TRUE(SetCurrentDirectoryA(ExeDir().c_str()));
    std::string exe;
    for (wchar_t c : dir.substr(ExeDir().size() + 1)) exe += static_cast<char>(c);
    HostRun run(exe + "\\maya.exe-long.exe", Steps("Maya - testbed", Dist(kMaya7)));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.Finished(30000));
    EXPECT_EQ(run.Line("render"), "render 011");
    EXPECT_EQ(run.Line("device-calls"), "device-calls 0");
}

// A world whose GetVideoBuffer, inside the render lock, waits for `event`.
std::string HoldingWorld(const std::string& event)
{
    const std::string path = ExeDir() + "\\world_" + event + ".txt";
    std::ofstream(path) << "default\nknob GetVideoBuffer Hold count=-1 event=" << event << "\n";
    return path;
}

class RenderLockBetweenProcesses : public testing::Test {
protected:
    void SetUp() override
    {
        event_ = "maya_lock_" + std::to_string(GetCurrentProcessId()) + "_" +
                 testing::UnitTest::GetInstance()->current_test_info()->name();
        release_ = CreateEventA(nullptr, TRUE, FALSE, event_.c_str());
        held_ = CreateEventA(nullptr, TRUE, FALSE, (event_ + ".held").c_str());
        world_ = HoldingWorld(event_);
    }
    void TearDown() override
    {
        SetEvent(release_);
        CloseHandle(release_);
        CloseHandle(held_);
        DeleteFileA(world_.c_str());
    }
    // A Maya 7 host whose frame is held inside the device, under the lock.
    HostRun* StartHolder()
    {
        auto* run = new HostRun(HostDir("700") + "\\maya.exe",
                                Steps("Maya - testbed", Dist(kMaya7)), world_);
        EXPECT_EQ(WaitForSingleObject(held_, 10000), WAIT_OBJECT_0) << "the frame was not held";
        return run;
    }

    std::string event_, world_;
    HANDLE release_ = nullptr, held_ = nullptr;
};

TEST_F(RenderLockBetweenProcesses, SecondProcessOfTheSameFileWaitsForTheFirst)
{
    std::unique_ptr<HostRun> first(StartHolder());
    HostRun second(HostDir("700") + "\\maya.exe", Steps("Maya - testbed", Dist(kMaya7)));
    EXPECT_FALSE(second.Finished(500));
    EXPECT_EQ(second.Line("render"), "");
    EXPECT_EQ(first->Line("render"), "");
    SetEvent(release_);
    ASSERT_TRUE(first->Finished(10000));
    ASSERT_TRUE(second.Finished(10000));
    EXPECT_EQ(first->Line("render"), "render 111");
    EXPECT_EQ(second.Line("render"), "render 111");
}

TEST_F(RenderLockBetweenProcesses, AnotherBuildDoesNotWait)
{
    std::unique_ptr<HostRun> first(StartHolder());
    HostRun other(HostDir("200800") + "\\maya.exe",
                  Steps("Autodesk Maya - testbed", Dist(kMaya2008)));
    ASSERT_TRUE(other.Finished(10000));
    EXPECT_EQ(other.Line("render"), "render 111");
    EXPECT_FALSE(first->Finished(0));
    SetEvent(release_);
    EXPECT_TRUE(first->Finished(10000));
}

TEST_F(RenderLockBetweenProcesses, HolderThatDiesInsideTheLockDoesNotBlockTheOthers)
{
    std::unique_ptr<HostRun> first(StartHolder());
    HostRun second(HostDir("700") + "\\maya.exe", Steps("Maya - testbed", Dist(kMaya7)));
    EXPECT_FALSE(second.Finished(500));
    first->Terminate();
    ASSERT_TRUE(second.Finished(10000));
    EXPECT_EQ(second.Line("render"), "render 111");
}

}  // namespace
