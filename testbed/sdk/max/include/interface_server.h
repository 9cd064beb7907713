// The host's interface-server bases. Objects the host creates through
// plug-in classes answer interface queries through the first three slots.
#pragma once

struct InterfaceId {
    unsigned long a;
    unsigned long b;
};

inline bool operator==(const InterfaceId& x, const InterfaceId& y)
{
    return x.a == y.a && x.b == y.b;
}

class InterfaceServer {
public:
    virtual void* GetInterface(InterfaceId) { return nullptr; }  // 0

protected:
    ~InterfaceServer() = default;
};

// Holds a table of extra interfaces; the testbed's hosts never fill it.
class BaseInterfaceServer : public InterfaceServer {
public:
    void* GetInterface(InterfaceId) override { return nullptr; }  // 0
    virtual int NumInterfaces() { return interfaces_ ? interfaces_->count : 0; }  // 1
    virtual void* GetInterfaceAt(int i)  // 2
    {
        return interfaces_ && i >= 0 && i < interfaces_->count ? interfaces_->items[i] : nullptr;
    }
    // 3: the host's one destructor entry. Runs the object's destructors and,
    // when bit 0 of flags is set, frees its memory; returns the object.
    virtual void* DestroyObject(unsigned int flags) = 0;

protected:
    ~BaseInterfaceServer() = default;

    struct Table {
        int count;
        void* items[1];
    };
    Table* interfaces_ = nullptr;
};
