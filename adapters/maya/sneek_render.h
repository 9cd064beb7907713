// The render-callback object the plug-in registers with the host: an
// MRenderCallback of Maya's making (its constructor and destructor are
// Maya's) with this plug-in's slot table, in Maya's order:
//   0 the scalar deleting destructor (flags word; ends in Maya's destructor),
//   1 Maya's own shadowCastCallback,
//   2 renderCallback, 3 postProcessCallback (the host's render-data record by
//     reference; the result in AL).
#pragma once

#include "maya_boundary.h"

class CSneekRender : public MayaRenderCallback {
public:
    CSneekRender();   // Maya's constructor, then this class's table
    ~CSneekRender();  // this class's table again, then Maya's destructor

    // record: the host's render-data record.
    bool renderCallback(const void* record);
    bool postProcessCallback(const void* record);

    // 1 when a HAL exists afterwards, 0 when creating it failed.
    int CreateHal();
};

static_assert(sizeof(CSneekRender) == sizeof(MayaRenderCallback),
              "Maya's constructor fills exactly the callback object");

// The table every CSneekRender carries, static data.
extern const void* const kSneekRenderSlots[kMayaRenderCallbackSlots];

extern CSneekRender g_sneekRender;
