/*
 * Enumerates one of three world lists, chosen at creation. Next reads the position under the lock,
 * consults the knobs targeted at the object it would hand out, then under the lock makes up to
 * count new objects and advances m_position. Size and MakeItem consult the world on each call, so
 * the list's length follows the world as it is at that moment.
 */
#include "enumerator.h"

#include <cstdio>
#include <new>

#include "channel.h"
#include "device_object.h"
#include "knobs.h"
#include "mode.h"
#include "vrx/vrx_ids.h"
#include "world.h"

Enumerator* Enumerator::Create(Source source, int device, int item)
{
    return new (std::nothrow) Enumerator(source, device, item);
}

Enumerator::Enumerator(Source source, int device, int item)
    : m_source(source), m_device(device), m_item(item)
{
    // For example, device 0's items are "d0.items" and the modes of its item 1 are "d0.i1.modes".
    if (source == kDevices)
        snprintf(m_name, sizeof m_name, "devices");
    else if (source == kItems)
        snprintf(m_name, sizeof m_name, "d%d.items", device);
    else
        snprintf(m_name, sizeof m_name, "d%d.i%d.modes", device, item);
}

HRESULT Enumerator::QueryInterface(REFIID iid, void** out)
{
    const bool known = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IVrxEnum);
    return DeviceAnswerQuery(known ? this : nullptr, out);
}

ULONG Enumerator::AddRef() { return m_refs.AddRef(); }

ULONG Enumerator::Release()
{
    const ULONG refs = m_refs.Release();
    if (refs == 0) delete this;
    return refs;
}

int Enumerator::Size() const
{
    if (m_source == kDevices) return static_cast<int>(TheWorld().devices.size());
    if (m_source == kItems) {
        const WorldDevice* d = FindDevice(m_device);
        // A device or item gone from the world gives a size of 0, so Next fetches nothing and
        // returns S_FALSE.
        return d ? static_cast<int>(d->items.size()) : 0;
    }
    const WorldItem* i = FindItem(m_device, m_item);
    return i ? static_cast<int>(i->modes.size()) : 0;
}

IUnknown* Enumerator::MakeItem(int index)
{
    if (m_source == kDevices) return DeviceObject::Create(index);
    if (m_source == kItems) return Channel::Create(m_device, index);
    // Converts through IVrxMode so that the IUnknown returned is that of its IVrxMode base.
    return static_cast<IVrxMode*>(Mode::Create(m_device, m_item, index));
}

HRESULT Enumerator::Next(ULONG count, void** items, ULONG* fetched)
{
    DeviceLog("Next %s %lu", m_name, count);
    if (fetched) *fetched = 0;
    if (!items) return E_POINTER;
    // The caller must supply count slots. All of them are cleared before any knob acts, so a Fail
    // leaves every slot NULL.
    for (ULONG i = 0; i < count; ++i) items[i] = nullptr;

    int position;
    {
        DeviceLock lock;
        // The lock is released before ApplyKnobs, so it is not held while a knob waits.
        position = m_position;
    }
    KnobDecision decision;
    // The target is the position the call would hand out. With three items, a call at the end of
    // d0.items targets (0, 3).
    if (m_source == kDevices)
        decision = ApplyKnobs(TestbedDeviceCallNextDevice, position);
    else if (m_source == kItems)
        decision = ApplyKnobs(TestbedDeviceCallNextItem, m_device, position);
    else
        decision = ApplyKnobs(TestbedDeviceCallNextMode, m_device, m_item, position);
    switch (decision.action) {
    case TestbedDeviceActionFail:
        return decision.status;
    case TestbedDeviceActionNullObject:
        // Reports fetched as 1 while items[0] stays NULL. The position does not advance, so the
        // next call targets the same index.
        if (fetched) *fetched = 1;
        return S_OK;
    case TestbedDeviceActionFetchNothing:
        return S_FALSE;
    default:
        break;
    }

    ULONG got = 0;
    {
        DeviceLock lock;
        while (got < count && m_position < Size()) {
            IUnknown* item = MakeItem(m_position);
            // A failed allocation ends the batch; fetched reports only what was made.
            if (!item) break;
            items[got++] = item;
            ++m_position;
        }
    }
    if (fetched) *fetched = got;
    if (decision.action == TestbedDeviceActionWarn) return decision.status;
    // For example, count 5 with 3 items left gives got 3 and S_FALSE. A Warn status replaces even
    // that.
    return got == count ? S_OK : S_FALSE;
}

HRESULT Enumerator::Reset()
{
    DeviceLog("Reset %s", m_name);
    DeviceLock lock;
    // Reset consults no knob and cannot fail.
    m_position = 0;
    return S_OK;
}
