// The host's plug-in function set (OpenMaya). The testbed's library records
// every construction (object, vendor, version, required API version, status
// pointer) and destruction in the testbed log.
#pragma once

#include "maya/MApiExport.h"
#include "maya/MFnBase.h"
#include "maya/MObject.h"
#include "maya/MStatus.h"

class OPENMAYA_API MFnPlugin : public MFnBase {
public:
    MFnPlugin(MObject& object, const char* vendor = "Unknown", const char* version = "Unknown",
              const char* requiredApiVersion = "Any", MStatus* ReturnStatus = nullptr);
    virtual ~MFnPlugin();
};

static_assert(sizeof(MFnPlugin) == 16, "the host's MFnPlugin is 16 bytes");
