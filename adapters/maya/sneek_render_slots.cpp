// CSneekRender's slot table, written out in Maya's order, and the slots'
// entry points in Maya's member convention (object in ECX, the callee pops).
#include <new>

#include "sneek_render.h"

namespace {

void* MAYA_MEMBER DeletingDestructor(CSneekRender* self, unsigned int flags)
{
    self->~CSneekRender();
    if (flags & 1) ::operator delete(self);
    return self;
}

bool MAYA_MEMBER RenderCallback(CSneekRender* self, const void* record)
{
    return self->renderCallback(record);
}

bool MAYA_MEMBER PostProcessCallback(CSneekRender* self, const void* record)
{
    return self->postProcessCallback(record);
}

}  // namespace

extern const void* const kSneekRenderSlots[kMayaRenderCallbackSlots] = {
    reinterpret_cast<const void*>(&DeletingDestructor),
    reinterpret_cast<const void*>(&MayaRenderCallbackShadowCast),
    reinterpret_cast<const void*>(&RenderCallback),
    reinterpret_cast<const void*>(&PostProcessCallback),
};

CSneekRender::CSneekRender()
{
    MayaRenderCallbackConstruct(this);
    slots = kSneekRenderSlots;
}

CSneekRender::~CSneekRender()
{
    slots = kSneekRenderSlots;
    MayaRenderCallbackDestroy(this);
}
