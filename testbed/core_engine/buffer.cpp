/*
 * Makes a buffer of the requested size, every byte set to 0xA5, and hands it out as IVrxBuffer;
 * the last Release through m_refs deletes it, and the destructor frees the bytes.
 */
#include "buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

HRESULT Buffer::Create(DWORD size, IVrxBuffer** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    Buffer* buffer = new (std::nothrow) Buffer;
    if (!buffer) return E_OUTOFMEMORY;
    // A size of 0 still asks malloc for one byte, while GetSize reports 0.
    buffer->m_data = static_cast<BYTE*>(malloc(size ? size : 1));
    if (!buffer->m_data) {
        buffer->Release();
        return E_OUTOFMEMORY;
    }
    buffer->m_size = size;
    memset(buffer->m_data, 0xA5, size);
    *out = buffer;
    return S_OK;
}

Buffer::~Buffer() { free(m_data); }

HRESULT Buffer::QueryInterface(REFIID iid, void** out)
{
    return AnswerQuery(IsEqualGUID(iid, IID_IUnknown) ? this : nullptr, out);
}

ULONG Buffer::AddRef() { return m_refs.AddRef(); }

ULONG Buffer::Release() { return m_refs.Release([this] { delete this; }); }

BYTE* Buffer::GetData() { return m_data; }

DWORD Buffer::GetSize() { return m_size; }
