// The host's generic object handle (Foundation): the plug-in object that the
// host passes by value to initializePlugin and uninitializePlugin. Eight
// bytes with a user-declared copy constructor and destructor, so the host's
// compiler copies it into the callee's argument area and the callee destroys
// that copy.
#pragma once

#include "maya/MApiExport.h"

class FOUNDATION_API MObject {
public:
    MObject();
    MObject(const MObject& other);
    ~MObject();
    MObject& operator=(const MObject& other);

    // Testbed: which plug-in object this is (0 for a null object).
    int testbedId() const { return id_; }
    void testbedSetId(int id) { id_ = static_cast<unsigned short>(id); }

private:
    void* ptr_;
    unsigned short id_;
};

static_assert(sizeof(MObject) == 8, "the host's MObject is eight bytes");
