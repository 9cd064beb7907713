// The host's result of an API call (OpenMaya).
#pragma once

#include "maya/MApiExport.h"

class OPENMAYA_API MStatus {
public:
    enum MStatusCode { kSuccess = 0, kFailure = 1, kInvalidParameter = 5 };

    MStatus();
    MStatus(MStatusCode code);

    MStatusCode statusCode() const { return code_; }

private:
    MStatusCode code_;
    int internal_;
};
