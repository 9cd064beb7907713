// The control surface of the testbed's Maya libraries: plain-C exports beside
// the host classes, for the testbed host program and the tests. Only plain
// types cross the boundary.
//
// One ordered log for the three libraries, kept by Foundation.dll, one line
// per call:
//   "MFnPlugin <object id> \"<vendor>\" \"<version>\" \"<api>\" <NULL or status>"
//   "~MFnPlugin <object id>"   ("~MFnPlugin <object id> damaged" when the
//                               object's 16 bytes were not left as made)
//   "addCallback <callback %p> <priority>"   "removeCallback <callback %p>"
//   "MRenderCallback <callback %p>"          "~MRenderCallback <callback %p>"
//   "shadowCastCallback <callback %p>"        (the base implementation)
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Foundation.dll
// The API version of this set of libraries: "600", "700" or "200800".
typedef const char* (*TestbedMayaApiVersionFn)(void);
typedef void (*TestbedMayaLogFn)(const char* line);
typedef int (*TestbedMayaLogCountFn)(void);
// Copies entry `index` (NUL-terminated, cut to `size`); its length, or -1.
typedef int (*TestbedMayaLogEntryFn)(int index, char* buffer, int size);
typedef void (*TestbedMayaLogClearFn)(void);
// Whether an MObject was constructed at that address and not destroyed since.
typedef int (*TestbedMayaObjectAliveFn)(const void* object);
// Destructions of an MObject that was not alive there, since the library loaded.
typedef int (*TestbedMayaObjectFaultsFn)(void);

// OpenMaya.dll: the object the latest MFnPlugin was made on, forgotten as it
// is read (NULL when none was made since).
typedef const void* (*TestbedMayaTakeFunctionSetObjectFn)(void);

// OpenMayaRender.dll: the registered render callbacks, in registration order.
typedef int (*TestbedMayaCallbackCountFn)(void);
// The callback object at `index` (an MRenderCallback*), NULL past the end.
typedef void* (*TestbedMayaCallbackAtFn)(int index);
// 1 when an MRenderCallback was constructed at that address, is not destroyed
// yet, and its data word is still the one its constructor wrote.
typedef int (*TestbedMayaCallbackIntactFn)(const void* callback);
// Destructions of an MRenderCallback that was not alive there.
typedef int (*TestbedMayaCallbackFaultsFn)(void);

#ifdef __cplusplus
}
#endif
