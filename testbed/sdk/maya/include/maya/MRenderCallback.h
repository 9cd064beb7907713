// The host's render-callback service (OpenMayaRender). A plug-in derives from
// MRenderCallback and registers an object with addCallback; the host calls
// its virtual operations, in this table order: 0 the (scalar deleting)
// destructor, 1 shadowCastCallback, 2 renderCallback, 3 postProcessCallback.
// Eight bytes: the table pointer and a data word that only the constructor
// writes.
#pragma once

#include "maya/MApiExport.h"

class MRenderData;        // maya/MRenderData.h
class MRenderShadowData;  // a finished shadow map

class OPENMAYARENDER_API MRenderCallback {
public:
    MRenderCallback();
    virtual ~MRenderCallback();

    static void addCallback(MRenderCallback* callback, int priority = 0);
    static void removeCallback(MRenderCallback* callback);

    virtual bool shadowCastCallback(const MRenderShadowData& data);
    virtual bool renderCallback(const MRenderData& data);
    virtual bool postProcessCallback(const MRenderData& data);

    // Testbed: the data word as the object holds it now.
    const void* testbedInternalData() const { return internalData_; }

private:
    const void* internalData_;
};

static_assert(sizeof(MRenderCallback) == 8, "the host's MRenderCallback is eight bytes");
