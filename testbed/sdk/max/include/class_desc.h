// The host's class descriptor: a plug-in offers each of its classes to the
// host through one, and the host calls its 49 operations by slot number.
// Each slot is one vtable entry; the ones a plug-in leaves alone keep the
// defaults below or those of core.dll.
#pragma once

#include "interface_server.h"
#include "max_api.h"
#include "max_util.h"

// A plug-in class identifier: two 32-bit words, returned by value.
struct ClassId {
    unsigned long a;
    unsigned long b;
};

// An extra interface that a descriptor can carry.
struct HostInterface {
    InterfaceId id;
    const char* name;
};

class MAX_CORE_API ClassDesc {
public:
    constexpr ClassDesc() = default;

    MAX_HOST_SLOT(0)
    virtual int IsPublic() = 0;                       // 1
    virtual void* Create(int loading) = 0;            // 2
    MAX_HOST_SLOT(3)
    MAX_HOST_SLOT(4)
    virtual const char* ClassName() = 0;              // 5
    virtual unsigned long SuperClassID() = 0;         // 6
    virtual ClassId ClassID() = 0;                    // 7
    virtual const char* Category() = 0;               // 8
    MAX_HOST_SLOT(9)
    MAX_HOST_SLOT_TENS(1)  // 10-19
    MAX_HOST_SLOT_TENS(2)  // 20-29
    MAX_HOST_SLOT_TENS(3)  // 30-39
    MAX_HOST_SLOT(40)
    // 41-44 come from core.dll.
    virtual void* GetInterface(InterfaceId id);          // 41
    virtual void* GetInterface(const char* name);        // 42
    virtual void AddInterface(const HostInterface* iface);  // 43
    virtual const char* GetRsrcString(long id);          // 44
    MAX_HOST_SLOT(45)
    MAX_HOST_SLOT(46)
    MAX_HOST_SLOT(47)
    MAX_HOST_SLOT(48)

    // Runs when a plug-in library's static descriptor is destroyed.
    ~ClassDesc()
    {
        zfree(interfaces_);
        interfaces_ = nullptr;
    }

protected:
    // The table AddInterface grows (zrealloc): a count and the entries.
    struct Table {
        int count;
        const HostInterface* items[1];
    };
    Table* interfaces_ = nullptr;
};

static_assert(sizeof(ClassDesc) == 8, "vtable pointer and interface table");
