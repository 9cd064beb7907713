/*
 * The class factory for the two device-enumerator classes; the flag chosen at Create picks which
 * CLSID is logged and which knob call is consulted. CreateInstance rejects aggregation, applies
 * the knobs, builds a fresh device enumerator and hands it out through QueryInterface. LockServer
 * only adjusts the device server-lock count.
 */
#include "class_factory.h"

#include <new>

#include "enumerator.h"
#include "knobs.h"
#include "vrx/vrx_ids.h"

ClassFactory* ClassFactory::Create(bool secondClass)
{
    return new (std::nothrow) ClassFactory(secondClass);
}

HRESULT ClassFactory::QueryInterface(REFIID iid, void** out)
{
    // Only IUnknown and IClassFactory are answered.
    const bool known = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory);
    return DeviceAnswerQuery(known ? this : nullptr, out);
}

ULONG ClassFactory::AddRef() { return m_refs.AddRef(); }

ULONG ClassFactory::Release()
{
    const ULONG refs = m_refs.Release();
    if (refs == 0) delete this;
    return refs;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    char clsidText[39], iidText[39];
    DeviceLog("CreateInstance %s %s",
              DeviceGuidText(m_secondClass ? CLSID_VrxDeviceEnum2 : CLSID_VrxDeviceEnum, clsidText),
              DeviceGuidText(iid, iidText));
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    const KnobDecision decision = ApplyKnobs(
        m_secondClass ? TestbedDeviceCallCreateEnum2 : TestbedDeviceCallCreateEnum, -1);
    if (decision.action == TestbedDeviceActionFail) return decision.status;
    if (decision.action == TestbedDeviceActionNullObject) return S_OK;
    Enumerator* devices = Enumerator::Create(Enumerator::kDevices);
    if (!devices) return E_OUTOFMEMORY;
    HRESULT hr = devices->QueryInterface(iid, out);
    // Drops the reference taken at Create; the caller's reference, if any, comes from the
    // QueryInterface call.
    devices->Release();
    // A warning status replaces only a success.
    if (SUCCEEDED(hr) && decision.action == TestbedDeviceActionWarn) hr = decision.status;
    return hr;
}

HRESULT ClassFactory::LockServer(BOOL lock)
{
    DeviceServerLock(lock != FALSE);
    return S_OK;
}
