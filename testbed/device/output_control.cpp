/*
 * Implements one output control object per device, kept in a map so repeated Obtain calls for a
 * device share it until its last Release removes it. Each interface method logs, runs ApplyKnobs
 * for its call kind and lets Decided stop it early on Fail or NullObject. It then does its work
 * under DeviceLock and passes the result through Outcome, so a Warn knob replaces success with its
 * status. Buffers follow a get-then-submit order: a Get makes a new buffer and keeps a reference,
 * and the matching Submit takes that reference, records a snapshot and drops it.
 */
#include "output_control.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "core_link.h"
#include "knobs.h"
#include "mode.h"
#include "snapshots.h"
#include "vrx/ivrx_buffer.h"
#include "vrx/ivrx_format.h"
#include "vrx/ivrx_image.h"
#include "vrx/vrx_ids.h"
#include "world.h"

namespace {

// The living control of each device, under DeviceLock.
std::map<int, OutputControl*>& Controls()
{
    static std::map<int, OutputControl*> controls;
    return controls;
}

// What a call does after its knobs: go on (S_OK), or return `*result` now.
bool Decided(const KnobDecision& d, HRESULT* result)
{
    if (d.action == TestbedDeviceActionFail) {
        *result = d.status;
        return true;
    }
    // NullObject ends the call with success without doing its work; the getters have already set
    // *out to null.
    if (d.action == TestbedDeviceActionNullObject) {
        *result = S_OK;
        return true;
    }
    return false;
}

HRESULT Outcome(const KnobDecision& d, HRESULT hr)
{
    // Only a successful result is replaced, so Warn with a failing hr keeps the failure.
    return SUCCEEDED(hr) && d.action == TestbedDeviceActionWarn ? d.status : hr;
}

// Keeps `buffer` (a reference of its own) in `held` and drops what was there.
template <class T>
void Replace(T*& held, T* buffer)
{
    // The old reference is released after the lock is dropped, so its Release runs without
    // DeviceLock.
    T* old;
    {
        DeviceLock lock;
        old = held;
        held = buffer;
    }
    if (old) old->Release();
}

template <class T>
void Fill(BYTE* data, DWORD bytes, T value)
{
    // Writes only whole copies of value, and a tail shorter than sizeof(T) is left as is. Example:
    // 10 bytes with a 4-byte value fill bytes 0 to 7.
    for (DWORD i = 0; i + sizeof(T) <= bytes; i += sizeof(T))
        memcpy(data + i, &value, sizeof(T));
}

}  // namespace

HRESULT OutputControl::Obtain(int device, IVrxOutputControl** out)
{
    DeviceLock lock;
    // operator[] inserts a null entry when none exists, and a failed allocation erases it again so
    // the map keeps no null control.
    OutputControl*& control = Controls()[device];
    if (control) {
        // The existing control gains its reference under the same lock that Release takes, so its
        // count cannot reach zero in between.
        control->AddRef();
    } else {
        control = new (std::nothrow) OutputControl(device);
        if (!control) {
            Controls().erase(device);
            return E_OUTOFMEMORY;
        }
    }
    *out = control;
    return S_OK;
}

HRESULT OutputControl::State(int device, TestbedDeviceOutputState* state)
{
    if (!state) return E_POINTER;
    DeviceLock lock;
    *state = TestbedDeviceOutputState{0, 0, 0, -1, -1, 0, 0, 0};
    // A device without a living control gets the default state and S_OK, not an error.
    auto found = Controls().find(device);
    if (found == Controls().end() || !found->second) return S_OK;
    const OutputControl* c = found->second;
    state->controls = c->m_refs.Current();
    state->running = c->m_running;
    state->hold = c->m_hold;
    // Item and mode read -1 while nothing is attached.
    state->attachedItem = c->m_mode ? c->m_item : -1;
    state->attachedMode = c->m_mode ? c->m_modeIndex : -1;
    state->updates = c->m_updates;
    state->videoOut = c->m_video != nullptr;
    state->auxOut = c->m_aux != nullptr;
    return S_OK;
}

OutputControl::OutputControl(int device) : m_device(device)
{
    snprintf(m_name, sizeof m_name, "d%d", device);
}

// Drops the references still held: the attached mode and any buffers handed out but never
// submitted.
OutputControl::~OutputControl()
{
    if (m_mode) m_mode->Release();
    if (m_video) m_video->Release();
    if (m_aux) m_aux->Release();
}

HRESULT OutputControl::QueryInterface(REFIID iid, void** out)
{
    const bool known = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IVrxOutputControl);
    return DeviceAnswerQuery(known ? this : nullptr, out);
}

ULONG OutputControl::AddRef() { return m_refs.AddRef(); }

ULONG OutputControl::Release()
{
    ULONG refs;
    {
        // Under the lock, so Obtain never hands out a control that is going.
        DeviceLock lock;
        refs = m_refs.Release();
        if (refs == 0) Controls().erase(m_device);
    }
    // Deleted after the lock is dropped, so the destructor's Release calls run without DeviceLock.
    if (refs == 0) delete this;
    return refs;
}

HRESULT OutputControl::Attach(DWORD flags, IVrxMode* mode, DWORD reserved)
{
    int device = -1, item = -1, index = -1;
    // The place is read first so the log can name the mode. A knob that decides the call returns
    // before the null and ownership checks.
    const bool ours = ModePlace(mode, &device, &item, &index);
    char name[32];
    if (ours)
        snprintf(name, sizeof name, "d%d.i%d.m%d", device, item, index);
    else
        snprintf(name, sizeof name, "%s", mode ? "foreign" : "NULL");
    DeviceLog("Attach %s %lu %s %lu", m_name, static_cast<unsigned long>(flags), name,
              static_cast<unsigned long>(reserved));
    const KnobDecision d = ApplyKnobs(TestbedDeviceCallAttach, m_device);
    HRESULT hr;
    if (Decided(d, &hr)) return hr;
    if (!mode) return E_POINTER;
    // A mode of another device, or one not made by this testbed, is refused.
    if (!ours || device != m_device) return E_INVALIDARG;
    // The control keeps its own reference to the new mode and releases the previous one outside
    // the lock; attaching the same mode again is balanced by that release.
    mode->AddRef();
    IVrxMode* old;
    {
        DeviceLock lock;
        old = m_mode;
        m_mode = mode;
        m_item = item;
        m_modeIndex = index;
    }
    if (old) old->Release();
    return Outcome(d, S_OK);
}

HRESULT OutputControl::Detach(DWORD flags)
{
    DeviceLog("Detach %s %lu", m_name, static_cast<unsigned long>(flags));
    const KnobDecision d = ApplyKnobs(TestbedDeviceCallDetach, m_device);
    HRESULT hr;
    if (Decided(d, &hr)) return hr;
    // Detaching with nothing attached still succeeds.
    Replace<IVrxMode>(m_mode, nullptr);
    return Outcome(d, S_OK);
}

HRESULT OutputControl::Run(int run)
{
    DeviceLog("Run %s %d", m_name, run);
    const KnobDecision d = ApplyKnobs(TestbedDeviceCallRun, m_device);
    HRESULT hr;
    if (Decided(d, &hr)) return hr;
    DeviceLock lock;
    m_running = run;
    return Outcome(d, S_OK);
}

HRESULT OutputControl::Update(DWORD flags, DWORD reserved)
{
    DeviceLog("Update %s %lu %lu", m_name, static_cast<unsigned long>(flags),
              static_cast<unsigned long>(reserved));
    const KnobDecision d = ApplyKnobs(TestbedDeviceCallUpdate, m_device);
    HRESULT hr;
    if (Decided(d, &hr)) return hr;
    DeviceLock lock;
    ++m_updates;
    return Outcome(d, S_OK);
}

HRESULT OutputControl::SetHold(int hold)
{
    DeviceLog("SetHold %s %d", m_name, hold);
    const KnobDecision d = ApplyKnobs(TestbedDeviceCallSetHold, m_device);
    HRESULT hr;
    if (Decided(d, &hr)) return hr;
    DeviceLock lock;
    m_hold = hold;
    return Outcome(d, S_OK);
}

HRESULT OutputControl::MakeFrame(IVrxImage** out)
{
    TestbedFormatDesc desc;
    TestbedDeviceFrames frames;
    {
        DeviceLock lock;
        // Fails without an attached mode, or when the attached mode is no longer found in the
        // world.
        const TestbedFormatDesc* mode = m_mode ? FindMode(m_device, m_item, m_modeIndex) : nullptr;
        if (!mode) return E_UNEXPECTED;
        desc = *mode;
        frames = TheWorld().frames;
    }
    // The world's frame settings may replace the rectangle of the frame's format.
    if (frames.chooseRect) desc.rect = frames.rect;
    IVrxFormat* format = nullptr;
    HRESULT hr = CoreCreateFormat(desc, &format);
    if (FAILED(hr)) return hr;
    // A nonzero extraPitch pads each row to a multiple of 4 bytes and then adds the extra; 0
    // passes pitch 0 to CoreCreateImage. Example: width 720 at 16 bits is 1440 bytes, already a
    // multiple of 4, so extraPitch 64 gives 1504.
    const int pitch = frames.extraPitch
                          ? ((desc.width * (desc.bitCount / 8) + 3) & ~3) + frames.extraPitch
                          : 0;
    IVrxImage* frame = nullptr;
    hr = CoreCreateImage(format, frames.withKeyPlane != 0, pitch, &frame);
    // The local format reference is dropped once the image has been made.
    format->Release();
    if (FAILED(hr)) return hr;
    Fill(frame->GetData(), frame->GetDataSize(), frames.pictureFill);
    if (BYTE* key = frame->GetKeyData()) Fill(key, frame->GetDataSize(), frames.keyFill);
    *out = frame;
    return S_OK;
}

template <class T>
T* OutputControl::TakeHeld(T*& held, int* item, int* mode)
{
    // The buffer is taken and the attachment read under one lock, so the snapshot is filed under
    // the mode attached at submit time, not at get time.
    DeviceLock lock;
    T* buffer = held;
    held = nullptr;
    *item = m_mode ? m_item : -1;
    *mode = m_mode ? m_modeIndex : -1;
    return buffer;
}

HRESULT OutputControl::GetVideoBuffer(IVrxImage** out, DWORD flags, DWORD reserved)
{
    DeviceLog("GetVideoBuffer %s %lu %lu", m_name, static_cast<unsigned long>(flags),
              static_cast<unsigned long>(reserved));
    if (!out) return E_POINTER;
    *out = nullptr;
    const KnobDecision d = ApplyKnobs(TestbedDeviceCallGetVideoBuffer, m_device);
    HRESULT hr;
    if (Decided(d, &hr)) return hr;
    IVrxImage* frame = nullptr;
    hr = MakeFrame(&frame);
    if (FAILED(hr)) return hr;
    // One reference goes to the held slot and one to the caller. A second Get before a Submit
    // releases the earlier held buffer, so only the latest one can be submitted.
    frame->AddRef();
    Replace(m_video, frame);
    *out = frame;
    return Outcome(d, S_OK);
}

HRESULT OutputControl::SubmitVideoBuffer(DWORD flags)
{
    // The value DeviceLog returns is passed with the snapshot, tying it to this log entry.
    const int line = DeviceLog("SubmitVideoBuffer %s %lu", m_name, static_cast<unsigned long>(flags));
    const KnobDecision d = ApplyKnobs(TestbedDeviceCallSubmitVideoBuffer, m_device);
    HRESULT hr;
    if (Decided(d, &hr)) return hr;
    int item, mode;
    IVrxImage* frame = TakeHeld(m_video, &item, &mode);
    // Submitting twice, or without a Get first, finds nothing held.
    if (!frame) return E_UNEXPECTED;
    SnapshotVideo(m_device, item, mode, frame, line);
    frame->Release();
    return Outcome(d, S_OK);
}

HRESULT OutputControl::GetAuxBuffer(IVrxBuffer** out, DWORD flags, DWORD reserved)
{
    DeviceLog("GetAuxBuffer %s %lu %lu", m_name, static_cast<unsigned long>(flags),
              static_cast<unsigned long>(reserved));
    if (!out) return E_POINTER;
    *out = nullptr;
    const KnobDecision d = ApplyKnobs(TestbedDeviceCallGetAuxBuffer, m_device);
    HRESULT hr;
    if (Decided(d, &hr)) return hr;
    TestbedDeviceFrames frames;
    {
        DeviceLock lock;
        frames = TheWorld().frames;
    }
    IVrxBuffer* aux = nullptr;
    hr = CoreCreateBuffer(frames.auxSize, &aux);
    if (FAILED(hr)) return hr;
    // Every byte of the new aux buffer is set to auxFill.
    memset(aux->GetData(), frames.auxFill, aux->GetSize());
    aux->AddRef();
    Replace(m_aux, aux);
    *out = aux;
    return Outcome(d, S_OK);
}

HRESULT OutputControl::SubmitAuxBuffer(DWORD flags)
{
    const int line = DeviceLog("SubmitAuxBuffer %s %lu", m_name, static_cast<unsigned long>(flags));
    const KnobDecision d = ApplyKnobs(TestbedDeviceCallSubmitAuxBuffer, m_device);
    HRESULT hr;
    if (Decided(d, &hr)) return hr;
    int item, mode;
    IVrxBuffer* aux = TakeHeld(m_aux, &item, &mode);
    if (!aux) return E_UNEXPECTED;
    SnapshotAux(m_device, item, mode, aux, line);
    aux->Release();
    return Outcome(d, S_OK);
}

extern "C" HRESULT TestbedDeviceGetOutputState(int device, TestbedDeviceOutputState* state)
{
    return OutputControl::State(device, state);
}
