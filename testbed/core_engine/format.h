// The testbed's IVrxFormat: plain fields behind the getters and setters.
#pragma once

#include "ref_count.h"
#include "testbed_state.h"
#include "vrx/ivrx_format.h"

// The whole state of a format, copied by value in Create, Clone and GetFields. Its width, height
// and bit count also fix an Image's size.
struct FormatFields {
    int width;
    int height;
    RECT rect;
    int aspectX;
    int aspectY;
    Rational rate;
    int scanType;
    DWORD fourcc;
    int bitCount;
};

// How the testbed's images read a format's fields, FourCC and bit count
// included (IVrxFormat has no getters for those two).
struct ITestbedFormat : public IUnknown {
    // Copies every field into *fields; a null pointer is ignored.
    virtual void STDMETHODCALLTYPE GetFields(FormatFields* fields) = 0;
};

// {6E0B8F51-3C1D-4D2A-9A57-0F1C5B7E2D93}: private to the testbed.
inline constexpr IID IID_ITestbedFormat =
    {0x6E0B8F51, 0x3C1D, 0x4D2A, {0x9A, 0x57, 0x0F, 0x1C, 0x5B, 0x7E, 0x2D, 0x93}};

// Both bases derive from IUnknown, so one set of QueryInterface, AddRef and Release overrides
// serves both vtables.
class Format final : public IVrxFormat, public ITestbedFormat {
public:
    // Copies the fields; the new object carries one reference for the caller, and *out is left
    // null when allocation fails.
    static HRESULT Create(const FormatFields& fields, IVrxFormat** out);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IVrxFormat
    SIZE* STDMETHODCALLTYPE GetSize(SIZE* size) override;
    // These getters fill the caller's storage and return the same pointer, so null goes in and
    // null comes out.
    RECT* STDMETHODCALLTYPE GetRect(RECT* rect) override;
    int* STDMETHODCALLTYPE GetAspect(int* aspect) override;
    HRESULT STDMETHODCALLTYPE GetRate(Rational* rate) override;
    int STDMETHODCALLTYPE GetScanType() override;
    // The setters store values unchecked and can be failed as a group through
    // TestbedCallFormatSet.
    HRESULT STDMETHODCALLTYPE SetBitCount(int bitCount) override;
    HRESULT STDMETHODCALLTYPE SetSize(int cx, int cy) override;
    HRESULT STDMETHODCALLTYPE SetRect(int left, int top, int right, int bottom) override;
    HRESULT STDMETHODCALLTYPE SetAspect(int x, int y) override;
    HRESULT STDMETHODCALLTYPE SetFourCC(DWORD fourcc) override;
    HRESULT STDMETHODCALLTYPE SetScanType(int scanType) override;
    HRESULT STDMETHODCALLTYPE Clone(IVrxFormat** out) override;

    // ITestbedFormat
    void STDMETHODCALLTYPE GetFields(FormatFields* fields) override;

    // Per the call-log format, calling any of these placeholder slots logs "Unused IVrxFormat
    // <slot>".
    TESTBED_UNUSED_SLOT("IVrxFormat", 3)
    TESTBED_UNUSED_SLOT("IVrxFormat", 7)
    TESTBED_UNUSED_SLOT("IVrxFormat", 8)
    TESTBED_UNUSED_SLOT("IVrxFormat", 11)
    TESTBED_UNUSED_SLOT("IVrxFormat", 12)
    TESTBED_UNUSED_SLOT("IVrxFormat", 13)
    TESTBED_UNUSED_SLOT("IVrxFormat", 14)
    TESTBED_UNUSED_SLOT("IVrxFormat", 15)
    TESTBED_UNUSED_SLOT("IVrxFormat", 16)
    TESTBED_UNUSED_SLOT("IVrxFormat", 17)
    TESTBED_UNUSED_SLOT("IVrxFormat", 18)
    TESTBED_UNUSED_SLOT("IVrxFormat", 19)
    TESTBED_UNUSED_SLOT("IVrxFormat", 20)
    TESTBED_UNUSED_SLOT("IVrxFormat", 25)
    TESTBED_UNUSED_SLOT("IVrxFormat", 27)
    TESTBED_UNUSED_SLOT("IVrxFormat", 29)
    TESTBED_UNUSED_SLOT("IVrxFormat", 30)
    TESTBED_UNUSED_SLOT("IVrxFormat", 31)
    TESTBED_UNUSED_SLOT("IVrxFormat", 32)
    TESTBED_UNUSED_SLOT("IVrxFormat", 33)
    TESTBED_UNUSED_SLOT("IVrxFormat", 34)
    TESTBED_UNUSED_SLOT("IVrxFormat", 35)
    TESTBED_UNUSED_SLOT("IVrxFormat", 36)
    TESTBED_UNUSED_SLOT("IVrxFormat", 37)

private:
    // The constructor is private, so every Format comes from Create on the heap.
    explicit Format(const FormatFields& fields) : m_fields(fields) {}
    ~Format() = default;

    // While this member lives, the object counts as a live TestbedKindFormat, which
    // DllCanUnloadNow and TestbedLiveObjects read.
    RefCount<TestbedKindFormat> m_refs;
    FormatFields m_fields;
};

// The fields of a testbed format; false for any other object.
bool ReadFormatFields(IVrxFormat* format, FormatFields* fields);

// "WxH {l,t,r,b} FOURCC bits" for the call log.
const char* DescribeFields(const FormatFields& fields, char (&text)[96]);
