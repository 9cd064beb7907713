// The ten exports Mirage calls (C calling convention, undecorated names from
// the .def file) and the plug-in's internal frame operations.
#pragma once

#include <windows.h>

#include "plugin_context.h"

extern "C" {
int __cdecl PI_Open(PluginContext* ctx);
int __cdecl PI_Close(PluginContext* ctx);
int __cdecl PI_About(PluginContext* ctx);
int __cdecl PI_Parameters(PluginContext* ctx, int arg);
int __cdecl PI_Start(PluginContext* ctx, int a, int b, int c, int d);
void __cdecl PI_Finish(PluginContext* ctx);
int __cdecl PI_SequenceStart(PluginContext* ctx, int arg);
int __cdecl PI_Work(PluginContext* ctx);
void __cdecl PI_SequenceFinish(PluginContext* ctx);
int __cdecl PI_Msg(PluginContext* ctx, int message, int arg, int* data);
}

// A frame image of the given size and FourCC, cloned from the device's mode
// format, into the HAL's frame image.
HRESULT BuildSourceImage(int width, int height, DWORD fourcc);
// The host's current frame on the monitor at once, as a sequence of one.
int SendCurrentFrame(PluginContext* ctx);
