// The Mirage plug-in's HAL: the engine's HAL and converter, plus the frame
// image that holds the host's frame in a layout the converter reads.
#pragma once

#include "hal/hal_convert.h"
#include "vrx/ivrx_image.h"

class CMirageHal : public CHalConvert {
public:
    CMirageHal() : m_frameImage(nullptr) {}
    ~CMirageHal() override
    {
        if (m_frameImage) m_frameImage->Release();
        m_frameImage = nullptr;
    }

    CMirageHal(const CMirageHal&) = delete;
    CMirageHal& operator=(const CMirageHal&) = delete;

    // One reference, made per sequence by PI_SequenceStart, dropped by
    // PI_SequenceFinish.
    IVrxImage* m_frameImage;
};
