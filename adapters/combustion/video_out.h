// combustion's frame-buffer object. combustion drives it only through the
// fourteen slots of FrameBufferInterface; Initialize, ShowFrame and Clear do
// the work, the others answer with constants.
#pragma once

#include "frame_buffer_interface.h"

class CVideoOut : public FrameBufferInterface {
public:
    CVideoOut();

    const char* GetName() override;
    bool Initialize() override;
    void Finalize() override;
    bool GetFlagA() override;
    bool GetFlagB() override;
    void Notify() override;
    int GetValue(int value) override;
    void ShowFrame(FrameBufferImage* image, int a, int b, int c, int d, int e) override;
    int Clear() override;
    int SetValuePair(int first, int second) override;
    int ResetValuePair() override;
    void NotifyValue(int value) override;
    void Destroy() override;
    void DeletingDestructor(unsigned int flags) override;

private:
    ~CVideoOut();

    // Kept for combustion; nothing in the plug-in reads it.
    int m_first = -1;
    int m_second = -1;
};

// The object made last, NULL once an object is destroyed; nothing reads it.
extern CVideoOut* g_currentVideoOut;

// The display name, the same for every object.
extern const char kVideoOutName[];
