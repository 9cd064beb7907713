// The addresses at which a host class has objects alive: constructors add,
// destructors remove, and a destruction of an address not alive counts as a
// fault (destroyed twice, or something never constructed). Tests read it to
// see that a plug-in destroys exactly the objects it should, once.
#pragma once

#include "msvc_module.h"

class LiveObjects {
public:
    LiveObjects() { InitializeCriticalSection(&lock_); }

    void Add(const void* object)
    {
        MsvcLock hold(lock_);
        for (const void*& slot : slots_) {
            if (slot) continue;
            slot = object;
            return;
        }
        ++faults_;  // more alive than the testbed keeps track of
    }
    void Remove(const void* object)
    {
        MsvcLock hold(lock_);
        for (const void*& slot : slots_) {
            if (slot != object) continue;
            slot = nullptr;
            return;
        }
        ++faults_;
    }
    bool Alive(const void* object)
    {
        MsvcLock hold(lock_);
        for (const void* slot : slots_)
            if (object && slot == object) return true;
        return false;
    }
    int Faults()
    {
        MsvcLock hold(lock_);
        return faults_;
    }

private:
    static constexpr int kCapacity = 256;
    MsvcCriticalSection lock_;
    const void* slots_[kCapacity] = {};
    int faults_ = 0;
};
