// Lines each of which ends where readable memory ends: the bytes after a
// line, its skip gap, are a no-access page. A kernel that reads or writes
// one byte past a line, or a byte of a gap, faults at once.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class GuardedLines {
public:
    GuardedLines(size_t lineBytes, unsigned lines) : lineBytes_(lineBytes), lines_(lines) {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        const size_t page = si.dwPageSize;
        readable_ = (lineBytes + page - 1) / page * page;
        if (readable_ == 0) readable_ = page;
        pitch_ = readable_ + page;
        base_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, pitch_ * lines, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!base_) return;
        DWORD old;
        for (unsigned i = 0; i < lines; ++i) VirtualProtect(base_ + i * pitch_ + readable_, page, PAGE_NOACCESS, &old);
    }
    ~GuardedLines() {
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    }
    GuardedLines(const GuardedLines&) = delete;
    GuardedLines& operator=(const GuardedLines&) = delete;

    bool ok() const { return base_ != nullptr; }
    // Start of line i in memory order.
    uint8_t* line(unsigned i) { return base_ + i * pitch_ + readable_ - lineBytes_; }
    // The readable bytes in front of line i (a canary area).
    uint8_t* before(unsigned i) { return base_ + i * pitch_; }
    size_t beforeBytes() const { return readable_ - lineBytes_; }
    unsigned lines() const { return lines_; }

    // Skips for a walk from line 0 down, and from the last line up.
    int topDownSkip() const { return static_cast<int>(pitch_ - lineBytes_); }
    int bottomUpSkip() const { return -static_cast<int>(pitch_ + lineBytes_); }

private:
    size_t lineBytes_;
    unsigned lines_;
    size_t readable_ = 0;
    size_t pitch_ = 0;
    uint8_t* base_ = nullptr;
};

// While alive, an access violation prints what was running before the
// process dies, so a fault in a loop over members names the member.
class FaultNote {
public:
    FaultNote() {
        handler_ = AddVectoredExceptionHandler(1, &FaultNote::Report);
    }
    ~FaultNote() {
        if (handler_) RemoveVectoredExceptionHandler(handler_);
    }
    FaultNote(const FaultNote&) = delete;
    FaultNote& operator=(const FaultNote&) = delete;

    void set(const std::string& what) { Current() = what; }

private:
    static std::string& Current() {
        static std::string what;
        return what;
    }
    static LONG CALLBACK Report(EXCEPTION_POINTERS* e) {
        if (e->ExceptionRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION) {
            std::fprintf(stderr, "access violation while running: %s\n", Current().c_str());
            std::fflush(stderr);
        }
        return EXCEPTION_CONTINUE_SEARCH;
    }
    void* handler_ = nullptr;
};
