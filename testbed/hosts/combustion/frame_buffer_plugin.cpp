/*
 * Loads the plug-in library and resolves its factory export; without either, the factory stays
 * NULL and NewObject returns NULL.
 */
#include "frame_buffer_plugin.h"

FrameBufferPlugin::FrameBufferPlugin(const char* path) : m_module(LoadLibraryA(path))
{
    if (m_module)
        m_factory = reinterpret_cast<FrameBufferFactoryFn>(
            reinterpret_cast<void*>(GetProcAddress(m_module, FRAME_BUFFER_FACTORY_NAME)));
}

FrameBufferPlugin::~FrameBufferPlugin()
{
    if (m_module) FreeLibrary(m_module);
}
