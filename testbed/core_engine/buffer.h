// The testbed's IVrxBuffer: an auxiliary buffer, made with 0xA5 bytes so that
// a test sees whether it was cleared.
#pragma once

#include "ref_count.h"
#include "testbed_state.h"
#include "vrx/ivrx_buffer.h"

class Buffer final : public IVrxBuffer {
public:
    static HRESULT Create(DWORD size, IVrxBuffer** out);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    BYTE* STDMETHODCALLTYPE GetData() override;
    DWORD STDMETHODCALLTYPE GetSize() override;

    TESTBED_UNUSED_SLOT("IVrxBuffer", 3)
    TESTBED_UNUSED_SLOT("IVrxBuffer", 4)
    TESTBED_UNUSED_SLOT("IVrxBuffer", 5)
    TESTBED_UNUSED_SLOT("IVrxBuffer", 6)
    TESTBED_UNUSED_SLOT("IVrxBuffer", 7)

private:
    Buffer() = default;
    ~Buffer();

    RefCount<TestbedKindBuffer> m_refs;
    BYTE* m_data = nullptr;
    DWORD m_size = 0;
};
