/*
 * Builds a render-data record by letting the host-side maker fill it in.
 */
#include "render_data.h"

MayaRenderRecord MakeRenderData(int kind, int width, int height, void* pixels)
{
    MayaRenderRecord record;
    TestbedMayaMakeRenderData(kind, width, height, pixels, &record);
    return record;
}
