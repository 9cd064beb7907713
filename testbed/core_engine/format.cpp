/*
 * Implements the testbed's format object, a reference-counted holder of one FormatFields value
 * that answers the IVrxFormat getters and setters and a private ITestbedFormat interface that
 * hands out every field at once. Getters fill the caller's pointer and return it, and they pass a
 * null pointer straight through. The setters, GetRate and Clone first ask TestbedTakeFailure, so a
 * test can make them fail before any state changes. ReadFormatFields is how other testbed code
 * reads a format through ITestbedFormat, and DescribeFields turns fields into call-log geometry.
 */
#include "format.h"

#include <cstdio>
#include <new>

HRESULT Format::Create(const FormatFields& fields, IVrxFormat** out)
{
    // The new object's count starts at one, and that reference belongs to the caller.
    if (!out) return E_POINTER;
    *out = new (std::nothrow) Format(fields);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT Format::QueryInterface(REFIID iid, void** out)
{
    IUnknown* found = nullptr;
    // Format has two IUnknown bases, one through IVrxFormat and one through ITestbedFormat, so the
    // cast names a base to avoid ambiguity, and IUnknown always resolves through IVrxFormat.
    if (IsEqualGUID(iid, IID_IUnknown))
        found = static_cast<IVrxFormat*>(this);
    else if (IsEqualGUID(iid, IID_ITestbedFormat))
        found = static_cast<ITestbedFormat*>(this);
    return AnswerQuery(found, out);
}

ULONG Format::AddRef() { return m_refs.AddRef(); }

// The destructor is private, so this lambda, run when the count reaches zero, is the only way a
// Format is destroyed.
ULONG Format::Release() { return m_refs.Release([this] { delete this; }); }

SIZE* Format::GetSize(SIZE* size)
{
    if (size) *size = SIZE{m_fields.width, m_fields.height};
    return size;
}

RECT* Format::GetRect(RECT* rect)
{
    if (rect) *rect = m_fields.rect;
    return rect;
}

int* Format::GetAspect(int* aspect)
{
    // The caller's array must hold two ints: x at index 0 and y at index 1.
    if (aspect) {
        aspect[0] = m_fields.aspectX;
        aspect[1] = m_fields.aspectY;
    }
    return aspect;
}

HRESULT Format::GetRate(Rational* rate)
{
    if (!rate) return E_POINTER;
    // An injected failure returns before *rate is written, so the caller's value stays as it was.
    HRESULT hr = TestbedTakeFailure(TestbedCallFormatGetRate);
    if (FAILED(hr)) return hr;
    *rate = m_fields.rate;
    return S_OK;
}

int Format::GetScanType() { return m_fields.scanType; }

HRESULT Format::SetBitCount(int bitCount)
{
    // All six setters share the one TestbedCallFormatSet switch; with a count of 2, a SetSize
    // followed by a SetRect both fail. Values are stored without any range check.
    HRESULT hr = TestbedTakeFailure(TestbedCallFormatSet);
    if (FAILED(hr)) return hr;
    m_fields.bitCount = bitCount;
    return S_OK;
}

HRESULT Format::SetSize(int cx, int cy)
{
    HRESULT hr = TestbedTakeFailure(TestbedCallFormatSet);
    if (FAILED(hr)) return hr;
    m_fields.width = cx;
    m_fields.height = cy;
    return S_OK;
}

HRESULT Format::SetRect(int left, int top, int right, int bottom)
{
    HRESULT hr = TestbedTakeFailure(TestbedCallFormatSet);
    if (FAILED(hr)) return hr;
    m_fields.rect = RECT{left, top, right, bottom};
    return S_OK;
}

HRESULT Format::SetAspect(int x, int y)
{
    HRESULT hr = TestbedTakeFailure(TestbedCallFormatSet);
    if (FAILED(hr)) return hr;
    m_fields.aspectX = x;
    m_fields.aspectY = y;
    return S_OK;
}

HRESULT Format::SetFourCC(DWORD fourcc)
{
    HRESULT hr = TestbedTakeFailure(TestbedCallFormatSet);
    if (FAILED(hr)) return hr;
    m_fields.fourcc = fourcc;
    return S_OK;
}

HRESULT Format::SetScanType(int scanType)
{
    HRESULT hr = TestbedTakeFailure(TestbedCallFormatSet);
    if (FAILED(hr)) return hr;
    m_fields.scanType = scanType;
    return S_OK;
}

HRESULT Format::Clone(IVrxFormat** out)
{
    char geometry[96];
    // The log entry is written before the null check, so even a Clone with a null out pointer
    // shows up; the geometry is the source's, and it equals the clone's.
    TestbedLogWith(DescribeFields(m_fields, geometry), "Clone");
    if (!out) return E_POINTER;
    *out = nullptr;
    HRESULT hr = TestbedTakeFailure(TestbedCallFormatClone);
    if (FAILED(hr)) return TestbedFailOut(out, hr);
    // Create copies m_fields, so later setters on either format leave the other unchanged.
    return Create(m_fields, out);
}

void Format::GetFields(FormatFields* fields)
{
    if (fields) *fields = m_fields;
}

const char* DescribeFields(const FormatFields& f, char (&text)[96])
{
    char fourcc[5];
    for (int i = 0; i < 4; ++i) {
        // Byte 0 is the lowest byte, which is memory order: 0x32595559 gives 'Y','U','Y','2'.
        // Bytes outside printable ASCII become '?'.
        const char c = static_cast<char>((f.fourcc >> (8 * i)) & 0xFF);
        fourcc[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    fourcc[4] = '\0';
    // snprintf cuts the text at 96 bytes; the RECT members are LONG, hence %ld.
    snprintf(text, sizeof text, "%dx%d {%ld,%ld,%ld,%ld} %s %d", f.width, f.height, f.rect.left,
             f.rect.top, f.rect.right, f.rect.bottom, fourcc, f.bitCount);
    return text;
}

bool ReadFormatFields(IVrxFormat* format, FormatFields* fields)
{
    ITestbedFormat* own = nullptr;
    // Only testbed Format objects answer IID_ITestbedFormat; for any other IVrxFormat this returns
    // false and leaves *fields untouched.
    if (!format || FAILED(format->QueryInterface(IID_ITestbedFormat, reinterpret_cast<void**>(&own))))
        return false;
    own->GetFields(fields);
    // Drops the reference that QueryInterface added.
    own->Release();
    return true;
}
