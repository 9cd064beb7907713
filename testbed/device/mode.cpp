/*
 * Implements a COM mode object that stores only its device, item and mode indices and looks up the
 * mode's format in the world on every GetFormat, after applying that call's knobs. The private
 * ITestbedDeviceMode interface lets ModePlace recover those indices from an IVrxMode, which the
 * output control uses to accept only its own modes.
 */
#include "mode.h"

#include <cstdio>
#include <new>

#include "core_link.h"
#include "knobs.h"
#include "world.h"

Mode* Mode::Create(int device, int item, int mode)
{
    return new (std::nothrow) Mode(device, item, mode);
}

Mode::Mode(int device, int item, int mode) : m_device(device), m_item(item), m_mode(mode)
{
    snprintf(m_name, sizeof m_name, "d%d.i%d.m%d", device, item, mode);
}

HRESULT Mode::QueryInterface(REFIID iid, void** out)
{
    IUnknown* found = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown))
        found = static_cast<IVrxMode*>(this);
    else if (IsEqualGUID(iid, IID_ITestbedDeviceMode))
        found = static_cast<ITestbedDeviceMode*>(this);
    // found stays null for any other interface, and DeviceAnswerQuery is given that null.
    return DeviceAnswerQuery(found, out);
}

ULONG Mode::AddRef() { return m_refs.AddRef(); }

ULONG Mode::Release()
{
    const ULONG refs = m_refs.Release();
    if (refs == 0) delete this;
    return refs;
}

HRESULT Mode::GetFormat(IVrxFormat** out)
{
    DeviceLog("GetFormat %s", m_name);
    if (!out) return E_POINTER;
    *out = nullptr;
    // With Fail, the knob status comes back and *out is null. With NullObject, the call returns
    // S_OK with *out null. With Warn, the format is still built and the knob status replaces S_OK.
    const KnobDecision decision = ApplyKnobs(TestbedDeviceCallGetFormat, m_device, m_item, m_mode);
    if (decision.action == TestbedDeviceActionFail) return decision.status;
    if (decision.action == TestbedDeviceActionNullObject) return S_OK;
    TestbedFormatDesc desc;
    {
        DeviceLock lock;
        const TestbedFormatDesc* mode = FindMode(m_device, m_item, m_mode);
        if (!mode) return E_FAIL;
        // The description is copied under the lock so the format is created without holding it; a
        // mode no longer in the world gives E_FAIL.
        desc = *mode;
    }
    const HRESULT hr = CoreCreateFormat(desc, out);
    if (FAILED(hr)) return hr;
    return decision.action == TestbedDeviceActionWarn ? decision.status : S_OK;
}

void Mode::GetPlace(int* device, int* item, int* mode)
{
    *device = m_device;
    *item = m_item;
    *mode = m_mode;
}

bool ModePlace(IVrxMode* mode, int* device, int* item, int* index)
{
    ITestbedDeviceMode* own = nullptr;
    // A foreign object fails the query, so the result is false; the query's own reference is
    // dropped once the place is read.
    if (!mode || FAILED(mode->QueryInterface(IID_ITestbedDeviceMode, reinterpret_cast<void**>(&own))))
        return false;
    own->GetPlace(device, item, index);
    own->Release();
    return true;
}
