// The testbed's video processors. Both do the same work on YUY2 images; they
// differ in the slots that carry it (IVrxVideoProcessor2 is the first choice).
// Convert, Blit and Fill work on whole images, whatever their active rectangles.
#pragma once

#include "testbed_state.h"
#include "vrx/ivrx_video_processor.h"

// The work itself, on any two core-engine images.
HRESULT VideoConvert(IVrxImage* src, IVrxImage* dst);
HRESULT VideoBlit(DWORD flags, IVrxImage* src, const RECT* rect, IVrxImage* dst);
HRESULT VideoFill(DWORD value, DWORD flags, IVrxImage* dst);

// IUnknown of a single-interface object that counts as one live object of Kind.
template <class Iface, TestbedKind Kind>
class SimpleComObject : public Iface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (!IsEqualGUID(iid, IID_IUnknown)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<Iface*>(this);
        this->AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return static_cast<ULONG>(InterlockedIncrement(&m_refs));
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) delete this;
        return static_cast<ULONG>(refs);
    }

protected:
    SimpleComObject() = default;
    virtual ~SimpleComObject() = default;

private:
    LiveObject<Kind> m_live;
    LONG m_refs = 1;
};

class VideoProcessor2 final
    : public SimpleComObject<IVrxVideoProcessor2, TestbedKindVideoProcessor2> {
public:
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

class VideoProcessor final
    : public SimpleComObject<IVrxVideoProcessor, TestbedKindVideoProcessor> {
public:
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
