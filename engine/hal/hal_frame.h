// The frame hand-off every adapter follows: the device's buffers, the picture
// written into the video frame, the auxiliary buffer zeroed, the commit, and
// both released whatever happened. Each adapter keeps its own rules on what to
// skip after a failure:
//
//     CHalFrame frame;
//     if (SUCCEEDED(frame.Get(hal))) {
//         HRESULT hr = convert->Output(source, frame.video, flags);
//         frame.ZeroAux();
//         if (SUCCEEDED(hr)) hal->Commit();
//     }
#pragma once

#include <windows.h>

#include <cstring>

#include "hal/hal.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_image.h"

struct CHalFrame {
    IVrxImage* video = nullptr;
    IVrxBuffer* aux = nullptr;

    CHalFrame() = default;
    ~CHalFrame() { Release(); }
    CHalFrame(const CHalFrame&) = delete;
    CHalFrame& operator=(const CHalFrame&) = delete;

    HRESULT Get(CHal* hal) { return hal->GetBuffers(&video, &aux); }
    // The auxiliary buffer goes out as zero bytes with every frame.
    void ZeroAux()
    {
        if (aux) std::memset(aux->GetData(), 0, aux->GetSize());
    }
    void Release()
    {
        if (aux) aux->Release();
        if (video) video->Release();
        aux = nullptr;
        video = nullptr;
    }
};
