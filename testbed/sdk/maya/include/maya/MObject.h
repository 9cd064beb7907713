// The host's generic object handle (Foundation): the plug-in object that the
// host passes to initializePlugin and uninitializePlugin.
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
    void testbedSetId(int id) { id_ = id; }

private:
    void* ptr_;
    int id_;
};
