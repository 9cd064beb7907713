// IUnknown's bookkeeping, the same for every testbed object: an atomic count
// that starts at one for the creator, and the object counted as live (by
// kind) while it exists, which DllCanUnloadNow and the tests read. Each class
// still declares QueryInterface, AddRef and Release itself, in slots 0-2 of
// each of its interfaces, and forwards to these.
#pragma once

#include "testbed_state.h"

template <TestbedKind Kind>
class RefCount {
public:
    RefCount() = default;
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;

    ULONG AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }

    // Drops one reference; `destroy` (which deletes the owner, and this with
    // it) runs when it was the last.
    template <class Destroy>
    ULONG Release(Destroy destroy)
    {
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) destroy();
        return static_cast<ULONG>(refs);
    }

private:
    LiveObject<Kind> m_live;
    LONG m_refs = 1;
};

// The end of every QueryInterface: the interface found (NULL: none) handed
// out with a new reference, or E_NOINTERFACE with *out cleared.
inline HRESULT AnswerQuery(IUnknown* found, void** out)
{
    if (!out) return E_POINTER;
    *out = found;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    return S_OK;
}
