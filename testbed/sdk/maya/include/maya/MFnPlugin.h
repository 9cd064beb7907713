// The host's plug-in function set (OpenMaya). The testbed's library records
// every construction (object, vendor, version, required API version, status
// pointer) and destruction in the testbed log.
#pragma once

#include "maya/MApiExport.h"
#include "maya/MObject.h"
#include "maya/MStatus.h"

class OPENMAYA_API MFnPlugin {
public:
    MFnPlugin(MObject& object, const char* vendor, const char* version,
              const char* requiredApiVersion, MStatus* returnStatus);
    ~MFnPlugin();

private:
    MFnPlugin(const MFnPlugin&);
    MFnPlugin& operator=(const MFnPlugin&);

    MObject* object_;
    int serial_;
};
