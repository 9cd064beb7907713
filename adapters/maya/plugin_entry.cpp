// The plug-in's exports: initializePlugin, uninitializePlugin and the data
// MApiVersion (the .def file lists exactly these).
#include "maya/MFnPlugin.h"
#include "maya/MObject.h"
#include "maya/MStatus.h"
#include "sneek_render.h"

#ifndef MAYA_API_VERSION_TEXT
#error "MAYA_API_VERSION_TEXT names the host version this build is for"
#endif

extern "C" {

// The host API version this build is made for, NUL-terminated.
extern const char MApiVersion[] = MAYA_API_VERSION_TEXT;

// Creates the process's HAL the first time (a failure is not reported: every
// image is then refused) and registers the render callback.
MStatus initializePlugin(MObject obj)
{
    MStatus result(MStatus::kSuccess);
    MFnPlugin plugin(obj, "Quorvex Co., Ltd.", "6.0", "Any", nullptr);
    g_sneekRender.CreateHal();
    MRenderCallback::addCallback(&g_sneekRender, 0);
    return result;
}

// Only the callback goes; the HAL stays for a later initializePlugin.
MStatus uninitializePlugin(MObject obj)
{
    MStatus result(MStatus::kSuccess);
    MFnPlugin plugin(obj, "Unknown", "Unknown", "Any", nullptr);
    MRenderCallback::removeCallback(&g_sneekRender);
    return result;
}

}  // extern "C"
