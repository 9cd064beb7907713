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
    MAX_HOST_SLOT(10)
    MAX_HOST_SLOT(11)
    MAX_HOST_SLOT(12)
    MAX_HOST_SLOT(13)
    MAX_HOST_SLOT(14)
    MAX_HOST_SLOT(15)
    MAX_HOST_SLOT(16)
    MAX_HOST_SLOT(17)
    MAX_HOST_SLOT(18)
    MAX_HOST_SLOT(19)
    MAX_HOST_SLOT(20)
    MAX_HOST_SLOT(21)
    MAX_HOST_SLOT(22)
    MAX_HOST_SLOT(23)
    MAX_HOST_SLOT(24)
    MAX_HOST_SLOT(25)
    MAX_HOST_SLOT(26)
    MAX_HOST_SLOT(27)
    MAX_HOST_SLOT(28)
    MAX_HOST_SLOT(29)
    MAX_HOST_SLOT(30)
    MAX_HOST_SLOT(31)
    MAX_HOST_SLOT(32)
    MAX_HOST_SLOT(33)
    MAX_HOST_SLOT(34)
    MAX_HOST_SLOT(35)
    MAX_HOST_SLOT(36)
    MAX_HOST_SLOT(37)
    MAX_HOST_SLOT(38)
    MAX_HOST_SLOT(39)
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
