// The testbed's IVrxImage: pixel storage of a fixed size and bit count, with
// a live format that supplies the active rectangle, pixel aspect and FourCC.
#pragma once

#include "ref_count.h"
#include "testbed_state.h"
#include "vrx/ivrx_image.h"

class Image final : public IVrxImage {
public:
    // An image of the format's size, rectangle, aspect, FourCC and bit count,
    // zero-filled, with its own copy of the format. The key plane, when asked
    // for, holds 16 bits per pixel at the picture's pitch.
    // pitch 0: the picture's line rounded up to 32 bits; a wider pitch leaves
    // kTestbedPadByte after every line's pixels.
    static HRESULT Create(IVrxFormat* format, bool withKeyPlane, IVrxImage** out, int pitch = 0);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IVrxImage
    int STDMETHODCALLTYPE GetBitCount() override;
    SIZE* STDMETHODCALLTYPE GetSize(SIZE* size) override;
    RECT* STDMETHODCALLTYPE GetRect(RECT* rect) override;
    HRESULT STDMETHODCALLTYPE GetAspect(int* aspect) override;
    DWORD STDMETHODCALLTYPE GetFourCC() override;
    int STDMETHODCALLTYPE GetPitch() override;
    int STDMETHODCALLTYPE GetHeight() override;
    int STDMETHODCALLTYPE GetWidth() override;
    BYTE* STDMETHODCALLTYPE GetData() override;
    BYTE* STDMETHODCALLTYPE GetKeyData() override;
    DWORD STDMETHODCALLTYPE GetDataSize() override;
    HRESULT STDMETHODCALLTYPE GetFormat(IVrxFormat** out) override;
    // The new format must keep the image's size and bit count.
    HRESULT STDMETHODCALLTYPE SetFormat(IVrxFormat* format, int flags) override;

    TESTBED_UNUSED_SLOT("IVrxImage", 3)
    TESTBED_UNUSED_SLOT("IVrxImage", 8)
    TESTBED_UNUSED_SLOT("IVrxImage", 10)
    TESTBED_UNUSED_SLOT("IVrxImage", 11)
    TESTBED_UNUSED_SLOT("IVrxImage", 12)
    TESTBED_UNUSED_SLOT("IVrxImage", 13)
    TESTBED_UNUSED_SLOT("IVrxImage", 14)
    TESTBED_UNUSED_SLOT("IVrxImage", 15)
    TESTBED_UNUSED_SLOT("IVrxImage", 22)
    TESTBED_UNUSED_SLOT("IVrxImage", 24)
    TESTBED_UNUSED_SLOT("IVrxImage", 25)
    TESTBED_UNUSED_SLOT("IVrxImage", 26)
    TESTBED_UNUSED_SLOT("IVrxImage", 27)
    TESTBED_UNUSED_SLOT("IVrxImage", 28)
    TESTBED_UNUSED_SLOT("IVrxImage", 29)

private:
    Image() = default;
    ~Image();

    RefCount<TestbedKindImage> m_refs;
    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
    int m_pitch = 0;
    BYTE* m_data = nullptr;
    BYTE* m_key = nullptr;
    IVrxFormat* m_format = nullptr;
};
