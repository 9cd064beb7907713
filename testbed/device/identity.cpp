/*
 * Keeps a copy of a device id taken at creation and returns it from GetId after the knob check. It
 * never consults the world again, so later changes to the world do not reach an identity that
 * already exists.
 */
#include "identity.h"

#include <cstdio>
#include <new>

#include "knobs.h"
#include "vrx/vrx_ids.h"

Identity* Identity::Create(int device, const GUID& id)
{
    return new (std::nothrow) Identity(device, id);
}

Identity::Identity(int device, const GUID& id) : m_device(device), m_id(id)
{
    // Named "d<n>" like its device, so its log lines read "GetId d0".
    snprintf(m_name, sizeof m_name, "d%d", device);
}

HRESULT Identity::QueryInterface(REFIID iid, void** out)
{
    const bool known = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IVrxIdentity);
    return DeviceAnswerQuery(known ? this : nullptr, out);
}

ULONG Identity::AddRef() { return m_refs.AddRef(); }

ULONG Identity::Release()
{
    const ULONG refs = m_refs.Release();
    if (refs == 0) delete this;
    return refs;
}

HRESULT Identity::GetId(GUID* id)
{
    DeviceLog("GetId %s", m_name);
    const KnobDecision decision = ApplyKnobs(TestbedDeviceCallGetId, m_device);
    if (decision.action == TestbedDeviceActionFail) return decision.status;
    // A Fail knob acts even when id is NULL, because the check comes after it.
    if (!id) return E_POINTER;
    *id = m_id;
    return decision.action == TestbedDeviceActionWarn ? decision.status : S_OK;
}
