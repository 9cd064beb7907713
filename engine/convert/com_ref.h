// One owned reference to a core-engine object, released when it goes out of
// scope, so that every path of a converter operation drops what it took.
#pragma once

#include <windows.h>

template <class T>
class ComRef {
public:
    ComRef() = default;
    ~ComRef() { Reset(); }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void Reset()
    {
        if (m_object) m_object->Release();
        m_object = nullptr;
    }
    // Takes over a reference.
    void Attach(T* object)
    {
        Reset();
        m_object = object;
    }

private:
    T* m_object = nullptr;
};

// Runs call(T** out) and keeps what it put there only when it succeeded with
// an object: a failed call may leave anything behind, and a success without
// an object is a failure.
template <class T, class Call>
HRESULT Obtain(ComRef<T>& ref, Call call)
{
    T* object = nullptr;
    const HRESULT hr = call(&object);
    if (FAILED(hr)) return hr;
    if (!object) return E_POINTER;
    ref.Attach(object);
    return hr;
}

// The same for a raw owning member: on success it holds the new object.
template <class T, class Call>
HRESULT ObtainInto(T*& member, Call call)
{
    ComRef<T> ref;
    const HRESULT hr = Obtain(ref, call);
    if (FAILED(hr)) return hr;
    if (member) member->Release();
    member = ref.get();
    ref.get()->AddRef();
    return hr;
}

template <class T>
void ReleaseAndClear(T*& object)
{
    if (object) object->Release();
    object = nullptr;
}
