// The host's frame: its channel layout and its copy into the frame image.
#pragma once

#include <windows.h>

#include "plugin_context.h"
#include "vrx/ivrx_image.h"

// The frame image's FourCC for the context's channel offsets: ARGB and BGRA
// are taken as they are, any other layout as ABGR until it is repacked.
DWORD GetHostFourCC(const PluginContext* ctx);

// Whether the context describes a frame that can be read: sizes above 0
// whose byte count fits an int, and every channel offset within a pixel.
bool HostFrameUsable(const PluginContext* ctx);

// Copies the host pixels into the frame image, line by line at the image's
// pitch (the host's lines are width x 4 bytes); any layout but ARGB and BGRA
// is repacked to A, R, G, B and the image's FourCC set to ARGB. The caller
// has checked that the host frame is usable, has pixels, and has the image's
// size. Returns 0.
int CopyHostPixels(const PluginContext* ctx, IVrxImage* frameImage);
