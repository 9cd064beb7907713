// The render-callback object the plug-in registers with the host. The host
// calls it by slot number: 0 the deleting destructor (flags word), 1
// shadowCastCallback (the base's own), 2 renderCallback, 3
// postProcessCallback. Slot 0 is an ordinary virtual operation, as the base
// declares it, so the compiler gives it one entry.
#pragma once

#include "maya/MRenderCallback.h"

class CSneekRender : public MRenderCallback {
public:
    void* deletingDestructor(unsigned int flags) override;
    bool renderCallback(const MRenderData& data) override;
    bool postProcessCallback(const MRenderData& data) override;

    // 1 when a HAL exists afterwards, 0 when creating it failed.
    int CreateHal();
};

extern CSneekRender g_sneekRender;
