// The plug-in's exports: initializePlugin, uninitializePlugin and the data
// MApiVersion, under these plain names (the .def file lists exactly these).
// The entries are Maya's "MStatus entry(MObject obj)" as Maya's compiler
// calls it: the hidden MStatus result pointer first, then obj's eight bytes,
// which the entry destroys before it returns; the pointer comes back in EAX.
#include "maya_boundary.h"
#include "sneek_render.h"

#ifndef MAYA_API_VERSION_TEXT
#error "MAYA_API_VERSION_TEXT names the host version this build is for"
#endif

namespace {

// A success status in *result, a function set on obj (no status pointer)
// around `step`, and obj destroyed last, as the callee of a by-value object.
template <class Step>
MayaStatus* RunEntry(MayaStatus* result, MayaObject* obj, const char* vendor, const char* version,
                     Step step)
{
    MayaStatusConstruct(result, kMayaSuccess);
    MayaPluginFunctionSet plugin;
    MayaPluginFunctionSetConstruct(&plugin, obj, vendor, version, "Any", nullptr);
    step();
    MayaPluginFunctionSetDestroy(&plugin);
    MayaObjectDestroy(obj);
    return result;
}

}  // namespace

extern "C" {

// The host API version this build is made for, NUL-terminated.
extern const char MApiVersion[] = MAYA_API_VERSION_TEXT;

// Creates the process's HAL the first time (a failure is not reported: every
// image is then refused) and registers the render callback.
MayaStatus* initializePlugin(MayaStatus* result, MayaObject obj)
{
    return RunEntry(result, &obj, "Quorvex Co., Ltd.", "6.0", [] {
        g_sneekRender.CreateHal();
        MayaRenderCallbackAdd(&g_sneekRender, 0);
    });
}

// Only the callback goes; the HAL stays for a later initializePlugin.
MayaStatus* uninitializePlugin(MayaStatus* result, MayaObject obj)
{
    return RunEntry(result, &obj, "Unknown", "Unknown",
                    [] { MayaRenderCallbackRemove(&g_sneekRender); });
}

}  // extern "C"
