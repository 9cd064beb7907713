// The host side of every call between the testbed's Maya and a plug-in,
// built as the host is (clang in MSVC mode, MayaPluginCalls.dll): it passes
// the MObject by value and takes the MStatus through a hidden result
// pointer, builds the 132-byte render-data record, and calls the render
// callback's slots, each call with the stack pointer checked. The rest of
// the host program (g++) reaches it through these plain-C exports.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#ifdef TESTBED_MAYA_PLUGIN_CALLS_BUILDING
#define TESTBED_MAYA_PLUGIN_CALLS_API __declspec(dllexport)
#else
#define TESTBED_MAYA_PLUGIN_CALLS_API __declspec(dllimport)
#endif

// What one call of initializePlugin or uninitializePlugin did.
typedef struct TestbedMayaEntryCall {
    // The result slot after the call: the plug-in's MStatus in the first three
    // bytes; the fourth held 0xA5 before and must still.
    unsigned char status[4];
    int returnedResultSlot;  // EAX was the hidden result pointer
    int stackError;          // bytes popped minus the convention's (0: balanced)
    int copyStillAlive;      // the MObject copy in the argument area outlived the call
    int objectFaults;        // MObjects destroyed during the call that were not alive
    int functionSetOnCopy;   // the MFnPlugin made during the call was made on that copy
} TestbedMayaEntryCall;

// The host's fill of the result slot before a call.
#define TESTBED_MAYA_RESULT_FILL 0xA5

// Calls a plug-in entry (initializePlugin or uninitializePlugin, as found by
// name) on a plug-in object with that id, the way the host does.
TESTBED_MAYA_PLUGIN_CALLS_API void TestbedMayaCallEntry(const void* entry, int objectId,
                                                        TestbedMayaEntryCall* call);

// The host's render-data record, as the g++ side holds it: 132 bytes.
typedef struct TestbedMayaRenderRecord {
    unsigned int words[33];
} TestbedMayaRenderRecord;

// A record for a finished image: `kind` at byte offset 14, width and height
// at 16 and 18, the pixels' address at 120; the rest holds 0xCD bytes.
TESTBED_MAYA_PLUGIN_CALLS_API void TestbedMayaMakeRenderData(int kind, int width, int height,
                                                             void* pixels,
                                                             TestbedMayaRenderRecord* record);

// One registered callback's answers to an image: slot 2 (renderCallback),
// then slot 3 (postProcessCallback), results in AL.
typedef struct TestbedMayaCallbackAnswer {
    int render;
    int postProcess;
    int stackKept;  // both calls left the stack pointer as they found it
} TestbedMayaCallbackAnswer;

// Hands the record to every registered callback; the number of callbacks
// (at most `capacity` answers are written).
TESTBED_MAYA_PLUGIN_CALLS_API int TestbedMayaRender(const TestbedMayaRenderRecord* record,
                                                    TestbedMayaCallbackAnswer* answers,
                                                    int capacity);

// Any slot of a host interface object called as a member (object in ECX,
// `count` argument words, at most 4).
typedef struct TestbedMayaSlotCall {
    unsigned int eax;
    int stackError;
} TestbedMayaSlotCall;

TESTBED_MAYA_PLUGIN_CALLS_API void TestbedMayaCallSlot(void* object, int slot,
                                                       const unsigned int* words, int count,
                                                       TestbedMayaSlotCall* call);

// A render-callback object of the host's own making in the host's heap:
// MRenderCallback's constructor run on it, then the table of `like` put in,
// so the plug-in's slots act on an object that is not the plug-in's.
TESTBED_MAYA_PLUGIN_CALLS_API void* TestbedMayaNewCallbackLike(const void* like);
// Whether a block of the host's heap is still allocated.
TESTBED_MAYA_PLUGIN_CALLS_API int TestbedMayaBlockInUse(const void* block);
// Gives a block back to the host's heap (what slot 0 without the free bit left).
TESTBED_MAYA_PLUGIN_CALLS_API void TestbedMayaFreeBlock(void* block);

#ifdef __cplusplus
}
#endif
