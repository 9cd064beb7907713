// The host's result of an API call (OpenMaya): three bytes, a status code, an
// internal code and a success flag. Its user-declared copy constructor makes
// the host's compiler return it through a hidden result pointer.
#pragma once

#include "maya/MApiExport.h"

class OPENMAYA_API MStatus {
public:
    enum MStatusCode {
        kSuccess = 0,
        kFailure,
        kInsufficientMemory,
        kInvalidParameter,
        kLicenseFailure,
        kUnknownParameter,
        kNotImplemented,
        kNotFound,
        kEndOfFile
    };

    MStatus();
    MStatus(MStatusCode code);
    MStatus(const MStatus& other);
    MStatus& operator=(const MStatus& other);

    MStatusCode statusCode() const { return static_cast<MStatusCode>(code_); }
    bool error() const { return !ok_; }

private:
    unsigned char code_;
    unsigned char internal_;  // the testbed writes 0xFF, "no internal code"
    bool ok_;
};

static_assert(sizeof(MStatus) == 3, "the host's MStatus is three bytes");
