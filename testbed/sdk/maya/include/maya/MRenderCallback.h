// The host's render-callback service (OpenMayaRender). A plug-in derives from
// MRenderCallback and registers an object with addCallback; the host then
// calls the object's virtual operations by slot number:
//   0 the deleting destructor (one entry, taking the flags word: bit 0 frees),
//   1 shadowCastCallback, 2 renderCallback, 3 postProcessCallback.
// Slot 0 is an ordinary virtual operation here, not a C++ virtual destructor,
// which this compiler would lay out as two entries.
#pragma once

#include "maya/MApiExport.h"
#include "maya/MStatus.h"

class MRenderData;        // the finished image, laid out by the host
class MRenderShadowData;  // a finished shadow map

class OPENMAYARENDER_API MRenderCallback {
public:
    MRenderCallback();
    ~MRenderCallback();

    virtual void* deletingDestructor(unsigned int flags);
    virtual bool shadowCastCallback(const MRenderShadowData& data);
    virtual bool renderCallback(const MRenderData& data);
    virtual bool postProcessCallback(const MRenderData& data);

    static MStatus addCallback(MRenderCallback* callback, unsigned int priority);
    static MStatus removeCallback(MRenderCallback* callback);

private:
    MRenderCallback(const MRenderCallback&);
    MRenderCallback& operator=(const MRenderCallback&);
};
