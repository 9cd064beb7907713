// The plug-in's one export: combustion asks it for each frame-buffer object.
#include <new>

#include "video_out.h"

extern "C" FrameBufferInterface* FrameBufferFactory()
{
    return new (std::nothrow) CVideoOut;
}
