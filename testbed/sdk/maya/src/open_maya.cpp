// OpenMaya.dll of the testbed's Maya: MStatus and the recording MFnPlugin.
#include <windows.h>

#include <cstdio>

#include "maya/MFnPlugin.h"
#include "maya/MStatus.h"
#include "testbed_maya_control.h"

extern "C" __declspec(dllimport) void TestbedMayaLog(const char* line);

MStatus::MStatus() : code_(kSuccess), internal_(0) {}
MStatus::MStatus(MStatusCode code) : code_(code), internal_(0) {}

MFnPlugin::MFnPlugin(MObject& object, const char* vendor, const char* version,
                     const char* requiredApiVersion, MStatus* returnStatus)
    : object_(&object), serial_(0)
{
    char line[160];
    char status[16] = "NULL";
    if (returnStatus) snprintf(status, sizeof status, "status");
    snprintf(line, sizeof line, "MFnPlugin %d \"%s\" \"%s\" \"%s\" %s", object.testbedId(),
             vendor ? vendor : "(null)", version ? version : "(null)",
             requiredApiVersion ? requiredApiVersion : "(null)", status);
    TestbedMayaLog(line);
    if (returnStatus) *returnStatus = MStatus(MStatus::kSuccess);
}

MFnPlugin::~MFnPlugin()
{
    char line[64];
    snprintf(line, sizeof line, "~MFnPlugin %d", object_->testbedId());
    TestbedMayaLog(line);
}
