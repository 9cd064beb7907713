// The testbed host's render-data record, as the g++ side of the host holds
// it: the host's 132 bytes, made and read by the host side built as the host
// is (maya_plugin_calls.h).
#pragma once

#include "maya_plugin_calls.h"

using MayaRenderRecord = TestbedMayaRenderRecord;

// A record of `kind` (byte offset 14) for a width x height block of pixels;
// everything else holds 0xCD.
MayaRenderRecord MakeRenderData(int kind, int width, int height, void* pixels);
