// The base of the host's function sets (OpenMaya): a polymorphic object of
// 16 bytes (table pointer, two object pointers, a flag).
#pragma once

#include "maya/MApiExport.h"

class OPENMAYA_API MFnBase {
public:
    virtual ~MFnBase();

protected:
    MFnBase();

    const void* object_;       // the testbed: the MObject the set works on
    const void* check_;        // the testbed: a mark of this object, checked at destruction
    bool referenceCounted_;

private:
    MFnBase(const MFnBase&);
    MFnBase& operator=(const MFnBase&);
};

static_assert(sizeof(MFnBase) == 16, "the host's function sets are 16 bytes");
