#include "render_data.h"

#include <cstring>

MRenderData MakeRenderData(int kind, int width, int height, void* pixels)
{
    MRenderData data;
    std::memset(&data, 0xCD, sizeof data);
    data.kind = static_cast<int16_t>(kind);
    data.width = static_cast<uint16_t>(width);
    data.height = static_cast<uint16_t>(height);
    data.pixels = pixels;
    return data;
}
