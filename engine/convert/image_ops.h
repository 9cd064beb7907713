// Small steps on core-engine images and formats that the converter repeats.
#pragma once

#include <windows.h>

#include "convert/com_ref.h"

struct IVrxFormat;
struct IVrxImage;

SIZE ImageSize(IVrxImage* image);
RECT ImageRect(IVrxImage* image);
// The pixel aspect; false unless both parts are positive.
bool ImageAspect(IVrxImage* image, int* x, int* y);
bool FormatAspect(IVrxFormat* format, int* x, int* y);
// An independent copy of the image's format.
HRESULT CloneImageFormat(IVrxImage* image, ComRef<IVrxFormat>& clone);
// Sets the active rectangle through the image's live format.
HRESULT SetActiveRect(IVrxImage* image, const RECT& rect);
// g_coreLoader.CreateImage (format, 1); *member holds the new image on success
// and is left as it was on failure.
HRESULT CreateCoreImage(IVrxFormat* format, IVrxImage** member);
