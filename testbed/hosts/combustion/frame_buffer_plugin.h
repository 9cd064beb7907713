// A frame-buffer plug-in file as combustion loads it: the library, its one
// export, and new frame-buffer objects from it.
#pragma once

#include <windows.h>

#include "frame_buffer_interface.h"

class FrameBufferPlugin {
public:
    explicit FrameBufferPlugin(const char* path);
    ~FrameBufferPlugin();  // frees the library (the plug-in may keep itself loaded)
    FrameBufferPlugin(const FrameBufferPlugin&) = delete;
    FrameBufferPlugin& operator=(const FrameBufferPlugin&) = delete;

    bool loaded() const { return m_factory != nullptr; }
    HMODULE module() const { return m_module; }

    // A new object from the factory; NULL when the plug-in gives none.
    FrameBufferInterface* NewObject() const { return m_factory ? m_factory() : nullptr; }

private:
    HMODULE m_module;
    FrameBufferFactoryFn m_factory = nullptr;
};
