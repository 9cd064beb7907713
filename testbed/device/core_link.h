// The testbed core engine as the device's maker of formats, frames and
// auxiliary buffers: "VrxCore.DLL" already loaded or found by its plain name,
// else the copy beside this library. Once loaded it stays for the process:
// frames and formats the device handed out may outlive every device object.
#pragma once

#include <windows.h>

#include "testbed_device_control.h"

struct IVrxBuffer;
struct IVrxFormat;
struct IVrxImage;

HRESULT CoreCreateFormat(const TestbedFormatDesc& desc, IVrxFormat** out);
HRESULT CoreCreateImage(IVrxFormat* format, bool withKeyPlane, int pitch, IVrxImage** out);
HRESULT CoreCreateBuffer(DWORD size, IVrxBuffer** out);
