// The testbed's video processors. Both do the same work on YUY2 images; they
// differ in the slots that carry it (IVrxVideoProcessor2 is the first choice).
// Convert, Blit and Fill work on whole images, whatever their active rectangles.
#pragma once

#include "ref_count.h"
#include "testbed_state.h"
#include "vrx/ivrx_video_processor.h"

// The work itself, on any two core-engine images.
HRESULT VideoConvert(IVrxImage* src, IVrxImage* dst);
HRESULT VideoBlit(DWORD flags, IVrxImage* src, const RECT* rect, IVrxImage* dst);
HRESULT VideoFill(DWORD value, DWORD flags, IVrxImage* dst);

// Each interface with its placeholder slots answered; the slots that carry
// the work stay to the processor class below.
class VideoProcessor2Slots : public IVrxVideoProcessor2 {
public:
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 3)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 4)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 5)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 6)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 7)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 8)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 9)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 10)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 11)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 12)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 13)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 14)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 15)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 16)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 17)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 18)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 19)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 20)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 21)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 22)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 23)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 24)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 25)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 26)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 27)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 28)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 29)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 30)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 31)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 34)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 35)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 36)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 37)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 38)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 39)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor2", 40)
};

class VideoProcessorSlots : public IVrxVideoProcessor {
public:
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 3)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 4)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 5)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 6)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 7)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 8)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 9)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 10)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 11)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 12)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 13)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 14)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 15)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 16)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 17)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 18)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 19)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 22)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 23)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 24)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 25)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 26)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 27)
    TESTBED_UNUSED_SLOT("IVrxVideoProcessor", 28)
};

// A video processor over one of the two interfaces, which fixes where IUnknown
// and the work sit in its vtable; Kind is what it counts as while it lives.
template <class Slots, TestbedKind Kind>
class VideoProcessorOf final : public Slots {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return AnswerQuery(IsEqualGUID(iid, IID_IUnknown) ? this : nullptr, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_refs.AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        return m_refs.Release([this] { delete this; });
    }

    HRESULT STDMETHODCALLTYPE Convert(IVrxImage* src, IVrxImage* dst) override
    {
        return VideoConvert(src, dst);
    }
    HRESULT STDMETHODCALLTYPE Blit(DWORD flags, IVrxImage* src, const RECT* rect,
                                   IVrxImage* dst) override
    {
        return VideoBlit(flags, src, rect, dst);
    }
    HRESULT STDMETHODCALLTYPE Fill(DWORD value, DWORD flags, IVrxImage* dst) override
    {
        return VideoFill(value, flags, dst);
    }

private:
    ~VideoProcessorOf() = default;

    RefCount<Kind> m_refs;
};

using VideoProcessor2 = VideoProcessorOf<VideoProcessor2Slots, TestbedKindVideoProcessor2>;
using VideoProcessor = VideoProcessorOf<VideoProcessorSlots, TestbedKindVideoProcessor>;
