/*
 * A COM channel object for one item of one device in the testbed world, reference-counted and
 * deleted when the count reaches zero. Each call logs under its "d<device>.i<item>" name and asks
 * the knobs how to behave. It then reads the world under DeviceLock or makes a modes enumerator. A
 * knob can fail the call, return no object with S_OK, or return its own status as a warning after
 * the work is done.
 */
#include "channel.h"

#include <cstdio>
#include <new>

#include "enumerator.h"
#include "knobs.h"
#include "world.h"

Channel* Channel::Create(int device, int item) { return new (std::nothrow) Channel(device, item); }

Channel::Channel(int device, int item) : m_device(device), m_item(item)
{
    // Device 1, item 2 gives "d1.i2".
    snprintf(m_name, sizeof m_name, "d%d.i%d", device, item);
}

HRESULT Channel::QueryInterface(REFIID iid, void** out)
{
    // This object answers only for IUnknown.
    return DeviceAnswerQuery(IsEqualGUID(iid, IID_IUnknown) ? this : nullptr, out);
}

ULONG Channel::AddRef() { return m_refs.AddRef(); }

ULONG Channel::Release()
{
    const ULONG refs = m_refs.Release();
    if (refs == 0) delete this;
    return refs;
}

HRESULT Channel::GetInfo(VrxInfo* info)
{
    DeviceLog("GetInfo %s", m_name);
    // The knobs are applied before the pointer check, so an armed failure is returned even for a
    // NULL info.
    const KnobDecision decision = ApplyKnobs(TestbedDeviceCallChannelGetInfo, m_device, m_item);
    if (decision.action == TestbedDeviceActionFail) return decision.status;
    if (!info) return E_POINTER;
    DeviceLock lock;
    const WorldItem* item = FindItem(m_device, m_item);
    // Returns E_FAIL when the world has no such item.
    if (!item) return E_FAIL;
    *info = VrxInfo{};
    info->kind = item->kind;
    return decision.action == TestbedDeviceActionWarn ? decision.status : S_OK;
}

HRESULT Channel::EnumModes(IVrxEnum** out)
{
    DeviceLog("EnumModes %s", m_name);
    if (!out) return E_POINTER;
    *out = nullptr;
    const KnobDecision decision = ApplyKnobs(TestbedDeviceCallEnumModes, m_device, m_item);
    if (decision.action == TestbedDeviceActionFail) return decision.status;
    if (decision.action == TestbedDeviceActionNullObject) return S_OK;
    *out = Enumerator::Create(Enumerator::kModes, m_device, m_item);
    if (!*out) return E_OUTOFMEMORY;
    return decision.action == TestbedDeviceActionWarn ? decision.status : S_OK;
}
