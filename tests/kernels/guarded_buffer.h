// A buffer whose last byte is the last readable byte before a no-access page,
// so a kernel that reads or writes one byte too far faults at once.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class PageEndBuffer {
public:
    explicit PageEndBuffer(size_t bytes) : bytes_(bytes) {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        const size_t page = si.dwPageSize;
        dataPages_ = (bytes + page - 1) / page * page;
        if (dataPages_ == 0) dataPages_ = page;
        base_ = static_cast<uint8_t*>(
            VirtualAlloc(nullptr, dataPages_ + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old;
        if (base_) VirtualProtect(base_ + dataPages_, page, PAGE_NOACCESS, &old);
    }
    ~PageEndBuffer() {
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
    }
    PageEndBuffer(const PageEndBuffer&) = delete;
    PageEndBuffer& operator=(const PageEndBuffer&) = delete;

    bool ok() const { return base_ != nullptr; }
    uint8_t* data() { return base_ + dataPages_ - bytes_; }
    size_t size() const { return bytes_; }

private:
    size_t bytes_;
    size_t dataPages_ = 0;
    uint8_t* base_ = nullptr;
};
