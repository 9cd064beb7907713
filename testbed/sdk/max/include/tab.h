// The host's growable table: one pointer to a block {count, nalloc, data[]}
// that only maxutil.dll allocates and frees; NULL is an empty table. Its
// operations are inline, so every module that holds a table calls maxutil.
#pragma once

#include "max_types.h"

struct TabHdr {
    int count;
    int nalloc;
};

// maxutil.dll: inserts `num` elements of `elsize` bytes at `at`, growing the
// block (and `extra` spare elements); the index of the first new element,
// or -1 when out of memory.
MAX_UTIL_API int TBInsertAt(TabHdr** pth, int at, int num, void* el, int elsize, int extra);
// maxutil.dll: frees the block *p points to (if any) and clears *p.
MAX_UTIL_API void zfree(void** p);

template <class T>
class Tab {
public:
    Tab() : th(nullptr) {}
    ~Tab() { zfree(reinterpret_cast<void**>(&th)); }
    Tab(const Tab&) = delete;
    Tab& operator=(const Tab&) = delete;

    int Count() const { return th ? th->count : 0; }
    void ZeroCount()
    {
        if (th) th->count = 0;
    }
    // Unchecked, as the host builds it.
    T& operator[](int i) const { return Data()[i]; }
    int Append(int num, T* el, int allocExtra = 0)
    {
        return TBInsertAt(reinterpret_cast<TabHdr**>(&th), Count(), num, el, sizeof(T), allocExtra);
    }

private:
    T* Data() const { return reinterpret_cast<T*>(th + 1); }

    TabHdr* th;
};

static_assert(sizeof(Tab<void*>) == 4, "one pointer");
