// The output control of a device: one object per device while any reference
// to it lives. It keeps the attached mode, the run and hold states and the
// buffers handed out until they are submitted; when its last reference goes,
// all of that goes with it, as when a driver handle is closed.
#pragma once

#include "device_state.h"
#include "vrx/ivrx_output_control.h"

struct IVrxBuffer;
struct IVrxImage;
struct IVrxMode;

class OutputControl final : public IVrxOutputControl {
public:
    // The device's control, made when none lives, with a reference for the caller.
    static HRESULT Obtain(int device, IVrxOutputControl** out);
    static HRESULT State(int device, TestbedDeviceOutputState* state);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Attach(DWORD flags, IVrxMode* mode, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE Detach(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Run(int run) override;
    HRESULT STDMETHODCALLTYPE Update(DWORD flags, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE SetHold(int hold) override;
    HRESULT STDMETHODCALLTYPE GetVideoBuffer(IVrxImage** out, DWORD flags, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE SubmitVideoBuffer(DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetAuxBuffer(IVrxBuffer** out, DWORD flags, DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE SubmitAuxBuffer(DWORD flags) override;

    DEVICE_UNUSED_SLOT("IVrxOutputControl", 3)
    DEVICE_UNUSED_SLOT("IVrxOutputControl", 7)
    DEVICE_UNUSED_SLOT("IVrxOutputControl", 10)
    DEVICE_UNUSED_SLOT("IVrxOutputControl", 11)
    DEVICE_UNUSED_SLOT("IVrxOutputControl", 12)
    DEVICE_UNUSED_SLOT("IVrxOutputControl", 14)
    DEVICE_UNUSED_SLOT("IVrxOutputControl", 16)
    DEVICE_UNUSED_SLOT("IVrxOutputControl", 17)
    DEVICE_UNUSED_SLOT("IVrxOutputControl", 18)
    DEVICE_UNUSED_SLOT("IVrxOutputControl", 20)

private:
    explicit OutputControl(int device);
    ~OutputControl();

    const char* Name() const { return m_name; }
    // A frame of the attached mode, made as the world's frame settings say.
    HRESULT MakeFrame(IVrxImage** out);
    // The buffer handed out and not yet submitted (nullptr when none), taken
    // from `held`, with the attached mode's item and index (-1 when none).
    template <class T>
    T* TakeHeld(T*& held, int* item, int* mode);

    DeviceRefCount<TestbedDeviceKindOutputControl> m_refs;
    int m_device;
    char m_name[16];
    // Under DeviceLock:
    int m_running = 0;
    int m_hold = 0;
    int m_updates = 0;
    IVrxMode* m_mode = nullptr;
    int m_item = -1;
    int m_modeIndex = -1;
    IVrxImage* m_video = nullptr;
    IVrxBuffer* m_aux = nullptr;
};
