/*
 * Builds the testbed's image: it validates the format's fields, allocates a 16-byte-aligned
 * picture plane and an optional 16-bit key plane at one shared pitch, and keeps its own Format
 * copy. Size, bit count and pitch are fixed at creation, while rectangle, aspect and FourCC are
 * read live from the current format, which SetFormat can replace only with a matching one. Several
 * calls first ask TestbedTakeFailure; an injected GetData failure returns an address that faults
 * on any access.
 */
#include "image.h"

#include <malloc.h>

#include <cstring>
#include <new>

#include "format.h"

namespace {

// Larger frames than any video mode are refused rather than allocated.
constexpr int kMaxSide = 16384;

// Zero pixels; the bytes after each line's pixels hold the pad pattern.
BYTE* AllocatePlane(int pitch, int lineBytes, int height)
{
    // Multiplying as size_t avoids int overflow: the largest pitch, kMaxSide*8 = 131072, times
    // 16384 lines is 2^31 bytes.
    const size_t bytes = static_cast<size_t>(pitch) * height;
    // 16-byte aligned planes of whole 32-bit words suit any SIMD reader.
    BYTE* plane = static_cast<BYTE*>(_aligned_malloc(bytes, 16));
    if (!plane) return nullptr;
    memset(plane, kTestbedPadByte, bytes);
    // Fills the whole plane with the pad byte first, then zeroes only each line's pixels; at pitch
    // 24 with 18 pixel bytes, bytes 18 to 23 of every line keep kTestbedPadByte.
    for (int y = 0; y < height; ++y) memset(plane + static_cast<size_t>(y) * pitch, 0, lineBytes);
    return plane;
}

// An address whose every access faults, for TestbedCallImageData.
BYTE* FaultingAddress()
{
    // The 64 KB range is only reserved, with PAGE_NOACCESS, so every read or write faults. It is
    // made once, on the first call, and kept for the process's lifetime.
    static BYTE* const page = static_cast<BYTE*>(
        VirtualAlloc(nullptr, 65536, MEM_RESERVE, PAGE_NOACCESS));
    return page;
}

}  // namespace

HRESULT Image::Create(IVrxFormat* format, bool withKeyPlane, IVrxImage** out, int pitch)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    FormatFields fields;
    // Only testbed formats can be read, so any other IVrxFormat gives E_INVALIDARG.
    if (!ReadFormatFields(format, &fields)) return E_INVALIDARG;
    if (fields.width <= 0 || fields.height <= 0 || fields.width > kMaxSide ||
        fields.height > kMaxSide || fields.bitCount < 8 || fields.bitCount > 64 ||
        fields.bitCount % 8 != 0)
        return E_INVALIDARG;

    // From here on, error paths go through Release, which lets the destructor free whatever was
    // already set up.
    Image* image = new (std::nothrow) Image;
    if (!image) return E_OUTOFMEMORY;
    image->m_width = fields.width;
    image->m_height = fields.height;
    image->m_bitCount = fields.bitCount;
    // 32- and 64-bit lines have no gaps; others end on a 32-bit boundary.
    const int lineBytes = fields.width * (fields.bitCount / 8);
    // Rounds up to a multiple of 4: width 5 at 24 bits is 15 bytes, giving a pitch of 16.
    const int minimumPitch = (lineBytes + 3) & ~3;
    // An explicit pitch must be a multiple of 4, at least the minimum and at most kMaxSide*8; a
    // pitch of 0 keeps the minimum.
    if (pitch != 0 && (pitch < minimumPitch || pitch > kMaxSide * 8 || pitch % 4 != 0)) {
        image->Release();
        return E_INVALIDARG;
    }
    image->m_pitch = pitch != 0 ? pitch : minimumPitch;
    image->m_data = AllocatePlane(image->m_pitch, lineBytes, fields.height);
    // The key plane: 16 bits per pixel at the picture's pitch.
    if (withKeyPlane) image->m_key = AllocatePlane(image->m_pitch, fields.width * 2, fields.height);
    // The image gets its own copy of the fields, so the caller may release or change its format
    // afterwards.
    HRESULT hr = Format::Create(fields, &image->m_format);
    // Allocation results are checked only after the format is made, so a single failure path
    // covers every missing piece.
    if (SUCCEEDED(hr) && (!image->m_data || (withKeyPlane && !image->m_key))) hr = E_OUTOFMEMORY;
    if (FAILED(hr)) {
        image->Release();
        return hr;
    }
    *out = image;
    return S_OK;
}

Image::~Image()
{
    _aligned_free(m_data);
    _aligned_free(m_key);
    if (m_format) m_format->Release();
}

HRESULT Image::QueryInterface(REFIID iid, void** out)
{
    // Only IID_IUnknown is answered; any other IID gives E_NOINTERFACE.
    return AnswerQuery(IsEqualGUID(iid, IID_IUnknown) ? this : nullptr, out);
}

ULONG Image::AddRef() { return m_refs.AddRef(); }

ULONG Image::Release() { return m_refs.Release([this] { delete this; }); }

int Image::GetBitCount() { return m_bitCount; }

SIZE* Image::GetSize(SIZE* size)
{
    if (size) *size = SIZE{m_width, m_height};
    return size;
}

RECT* Image::GetRect(RECT* rect)
{
    FormatFields fields;
    // Reads the current format, so SetFormat changes the result; *rect is left as it was when the
    // fields cannot be read.
    if (rect && ReadFormatFields(m_format, &fields)) *rect = fields.rect;
    return rect;
}

HRESULT Image::GetAspect(int* aspect)
{
    if (!aspect) return E_POINTER;
    HRESULT hr = TestbedTakeFailure(TestbedCallImageGetAspect);
    if (FAILED(hr)) return hr;
    FormatFields fields;
    // m_format passed ReadFormatFields when Create or SetFormat stored it.
    if (!ReadFormatFields(m_format, &fields)) return E_FAIL;
    aspect[0] = fields.aspectX;
    aspect[1] = fields.aspectY;
    return S_OK;
}

DWORD Image::GetFourCC()
{
    FormatFields fields;
    return ReadFormatFields(m_format, &fields) ? fields.fourcc : 0;
}

int Image::GetPitch() { return m_pitch; }

int Image::GetHeight() { return m_height; }

int Image::GetWidth() { return m_width; }

BYTE* Image::GetData()
{
    // The injected status itself is dropped; the caller gets the no-access address in place of the
    // pixels.
    if (FAILED(TestbedTakeFailure(TestbedCallImageData))) return FaultingAddress();
    return m_data;
}

BYTE* Image::GetKeyData() { return m_key; }

// Covers the picture plane only: 1920x1080 at 16 bits has a pitch of 3840, giving 4147200 bytes.
DWORD Image::GetDataSize() { return static_cast<DWORD>(m_pitch) * static_cast<DWORD>(m_height); }

HRESULT Image::GetFormat(IVrxFormat** out)
{
    if (!out) return E_POINTER;
    HRESULT hr = TestbedTakeFailure(TestbedCallImageGetFormat);
    if (FAILED(hr)) return TestbedFailOut(out, hr);
    // The caller receives its own reference and must release it.
    m_format->AddRef();
    *out = m_format;
    return S_OK;
}

HRESULT Image::SetFormat(IVrxFormat* format, int /*flags*/)
{
    HRESULT hr = TestbedTakeFailure(TestbedCallImageSetFormat);
    if (FAILED(hr)) return hr;
    FormatFields fields;
    if (!ReadFormatFields(format, &fields)) return E_INVALIDARG;
    // The planes were sized at creation, so only the rectangle, aspect, FourCC, rate and scan type
    // may differ.
    if (fields.width != m_width || fields.height != m_height || fields.bitCount != m_bitCount)
        return E_INVALIDARG;
    // AddRef comes before Release so that passing the image's current format never drops its count
    // to zero.
    format->AddRef();
    m_format->Release();
    m_format = format;
    return S_OK;
}
