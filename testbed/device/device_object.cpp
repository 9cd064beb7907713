/*
 * Serves both the enumerator's device item and the device that GetDevice hands out, which behave
 * the same. Each public call logs on entry, asks ApplyKnobs for a decision, then returns the
 * knob's status (Fail), returns S_OK with a NULL object (NullObject), or does the real work and
 * replaces success with the knob's status (Warn). The world record is looked up by index under
 * DeviceLock on each call, so a device gone from the world gives E_FAIL or E_NOINTERFACE. The
 * identity and the output control are separate objects reached through QueryInterface.
 */
#include "device_object.h"

#include <cstdio>
#include <new>

#include "enumerator.h"
#include "identity.h"
#include "knobs.h"
#include "output_control.h"
#include "vrx/vrx_ids.h"
#include "world.h"

// Uses nothrow new, so out of memory gives NULL rather than an exception; the reference count
// starts at one for the caller.
DeviceObject* DeviceObject::Create(int device) { return new (std::nothrow) DeviceObject(device); }

DeviceObject::DeviceObject(int device) : m_device(device)
{
    // For example, device 3 is named "d3"; every log line of this object uses that name.
    snprintf(m_name, sizeof m_name, "d%d", device);
    DeviceLock lock;
    // The id is copied once. If the device is not in the world, m_id stays all zero.
    if (const WorldDevice* d = FindDevice(device)) m_id = d->desc.id;
}

HRESULT DeviceObject::QueryInterface(REFIID iid, void** out)
{
    // IUnknown is answered by this object itself, without a log line or a knob.
    if (IsEqualGUID(iid, IID_IUnknown)) return DeviceAnswerQuery(this, out);
    const bool identity = IsEqualGUID(iid, IID_IVrxIdentity);
    const bool control = IsEqualGUID(iid, IID_IVrxOutputControl);
    if (identity || control) {
        DeviceLog("QueryInterface %s %s", m_name, identity ? "IVrxIdentity" : "IVrxOutputControl");
    } else {
        // Holds 38 characters plus the NUL, the size DeviceGuidText requires.
        char text[39];
        DeviceLog("QueryInterface %s %s", m_name, DeviceGuidText(iid, text));
    }
    // The log line comes first, so even a call with a NULL out pointer is recorded.
    if (!out) return E_POINTER;
    *out = nullptr;
    // An unknown IID is refused before any knob is consulted.
    if (!identity && !control) return E_NOINTERFACE;

    const KnobDecision decision = ApplyKnobs(
        identity ? TestbedDeviceCallQueryIdentity : TestbedDeviceCallQueryOutputControl, m_device);
    if (decision.action == TestbedDeviceActionFail) return decision.status;
    if (decision.action == TestbedDeviceActionNullObject) return S_OK;
    HRESULT hr;
    if (identity) {
        bool present;
        {
            // The lock covers only the lookup and is released before Identity::Create runs.
            DeviceLock lock;
            const WorldDevice* d = FindDevice(m_device);
            present = d && d->desc.withIdentity;
        }
        // A device whose withIdentity is 0 refuses here, after the knobs have let the call
        // through.
        if (!present) return E_NOINTERFACE;
        *out = Identity::Create(m_device, m_id);
        hr = *out ? S_OK : E_OUTOFMEMORY;
    } else {
        // Obtain writes the interface pointer into out itself.
        hr = OutputControl::Obtain(m_device, reinterpret_cast<IVrxOutputControl**>(out));
    }
    // Warn only replaces a success; a failure from the real work is returned unchanged.
    if (SUCCEEDED(hr) && decision.action == TestbedDeviceActionWarn) hr = decision.status;
    return hr;
}

ULONG DeviceObject::AddRef() { return m_refs.AddRef(); }

ULONG DeviceObject::Release()
{
    const ULONG refs = m_refs.Release();
    // The DeviceRefCount member's destructor then takes this object off the live count of kind
    // Device.
    if (refs == 0) delete this;
    return refs;
}

HRESULT DeviceObject::GetInfo(VrxInfo* info)
{
    DeviceLog("GetInfo %s", m_name);
    const KnobDecision decision = ApplyKnobs(TestbedDeviceCallDeviceGetInfo, m_device);
    if (decision.action == TestbedDeviceActionFail) return decision.status;
    // A Fail knob acts even when info is NULL, because the check comes after it.
    if (!info) return E_POINTER;
    DeviceLock lock;
    const WorldDevice* d = FindDevice(m_device);
    if (!d) return E_FAIL;
    *info = VrxInfo{};
    // The pointer aims into this object, so it stays valid only while the caller holds a
    // reference.
    info->id = d->desc.nullIdPointer ? nullptr : &m_id;
    return decision.action == TestbedDeviceActionWarn ? decision.status : S_OK;
}

HRESULT DeviceObject::EnumItems(DWORD kind, IVrxEnum** out)
{
    DeviceLog("EnumItems %s %lu", m_name, static_cast<unsigned long>(kind));
    // Unlike GetInfo, a NULL out pointer is refused before any knob acts.
    if (!out) return E_POINTER;
    *out = nullptr;
    const KnobDecision decision = ApplyKnobs(TestbedDeviceCallEnumItems, m_device);
    if (decision.action == TestbedDeviceActionFail) return decision.status;
    if (decision.action == TestbedDeviceActionNullObject) return S_OK;
    // Every item, whatever its kind: telling the kinds apart is the caller's work.
    *out = Enumerator::Create(Enumerator::kItems, m_device);
    if (!*out) return E_OUTOFMEMORY;
    return decision.action == TestbedDeviceActionWarn ? decision.status : S_OK;
}

HRESULT DeviceObject::GetDevice(IVrxDevice** out)
{
    DeviceLog("GetDevice %s", m_name);
    if (!out) return E_POINTER;
    *out = nullptr;
    const KnobDecision decision = ApplyKnobs(TestbedDeviceCallGetDevice, m_device);
    if (decision.action == TestbedDeviceActionFail) return decision.status;
    if (decision.action == TestbedDeviceActionNullObject) return S_OK;
    *out = Create(m_device);
    if (!*out) return E_OUTOFMEMORY;
    return decision.action == TestbedDeviceActionWarn ? decision.status : S_OK;
}
