// Which device the HAL opens: the one whose id is the user's "Board", else
// the first with an output channel; and that device's output channels.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "hal/hal.h"
#include "hal/vrx_walk.h"
#include "vrx/ivrx_channel.h"
#include "vrx/ivrx_device.h"
#include "vrx/ivrx_enum.h"
#include "vrx/ivrx_identity.h"
#include "vrx/vrx_ids.h"
#include "vrx/vrx_info.h"

namespace {

// The id from IVrxIdentity, else the one the information record points to;
// false when neither can be read.
bool ReadDeviceId(IUnknown* object, const VrxInfo& info, GUID* id)
{
    // Prefers IVrxIdentity; when it is missing or its GetId fails, the id pointed to by the
    // information record is used instead.
    IVrxIdentity* identity = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IVrxIdentity, reinterpret_cast<void**>(&identity))) &&
        identity) {
        const HRESULT hr = identity->GetId(id);
        identity->Release();
        if (SUCCEEDED(hr)) return true;
    }
    if (!info.id) return false;
    *id = *info.id;
    return true;
}

// A bytewise comparison of all sixteen bytes of the two GUIDs.
bool SameId(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A channel's kind; 0 when its record cannot be read.
HRESULT ReadKind(IVrxChannel* item, DWORD* kind)
{
    VrxInfo info = {};
    const HRESULT hr = item->GetInfo(&info);
    *kind = SUCCEEDED(hr) ? info.kind : 0;
    return hr;
}

HRESULT CreateDeviceEnum(IVrxEnum** out)
{
    HRESULT hr = E_FAIL;
    // Tries the first enumerator class, then the second. A success that hands back no interface
    // counts as E_NOINTERFACE, and the last failure is returned when neither class works.
    for (const CLSID* clsid : {&CLSID_VrxDeviceEnum, &CLSID_VrxDeviceEnum2}) {
        *out = nullptr;
        hr = CoCreateInstance(*clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IVrxEnum,
                              reinterpret_cast<void**>(out));
        if (SUCCEEDED(hr) && !*out) hr = E_NOINTERFACE;
        if (SUCCEEDED(hr)) break;
    }
    return hr;
}

}  // namespace

// With no board, the first device that has an output channel wins. A device with an output channel
// whose information cannot be read ends the whole search with that error.
HRESULT CHal::SelectDevice(const GUID* board, int /* flags: not interpreted */)
{
    if (closed_) return E_FAIL;

    // The held device is kept without enumerating when it is the one asked for.
    if (board && device_) {
        VrxInfo info = {};
        // The result is not examined: on failure info stays zeroed, and ReadDeviceId can still
        // succeed through IVrxIdentity.
        device_->GetInfo(&info);
        GUID id;
        if (ReadDeviceId(device_, info, &id) && SameId(id, *board)) return S_OK;
    }

    if (!enum_) {
        const HRESULT hr = CreateDeviceEnum(&enum_);
        if (FAILED(hr)) return hr;
    }

    // Rewinds, so that each call walks the devices from the first one.
    enum_->Reset();
    // Each item comes with a reference, and every path through the loop releases it.
    while (IVrxDevice* item = NextItem<IVrxDevice>(enum_)) {
        if (!HasOutputChannel(item)) {
            item->Release();
            continue;
        }
        VrxInfo info = {};
        const HRESULT hr = item->GetInfo(&info);
        if (FAILED(hr)) {
            item->Release();
            return hr;
        }
        GUID id;
        if (!board || (ReadDeviceId(item, info, &id) && SameId(id, *board))) {
            IVrxDevice* device = nullptr;
            // The HRESULT is not examined; only whether a device came back decides.
            item->GetDevice(&device);
            item->Release();
            // An item that hands out no device cannot be opened: look further.
            if (!device) continue;
            // The old device is released before the new one is stored; device_ takes over the
            // reference that GetDevice gave.
            ReleaseAndClear(device_);
            device_ = device;
            break;
        }
        item->Release();
    }
    return device_ ? S_OK : E_FAIL;
}

int CHal::HasOutputChannel(IVrxDevice* device)
{
    IVrxEnum* items = nullptr;
    // A failed or empty enumeration counts as no output channel.
    if (FAILED(device->EnumItems(kVrxItemOutputChannel, &items)) || !items) return 0;
    int found = 0;
    while (IVrxChannel* item = NextItem<IVrxChannel>(items)) {
        DWORD kind;
        ReadKind(item, &kind);
        item->Release();
        if (kind == kVrxItemOutputChannel) {
            found = 1;
            break;
        }
    }
    items->Release();
    return found;
}

// Appends to whatever the array already holds, which is why Open releases the channels first.
// Stops at the first unreadable channel or failed allocation. Without a single output channel it
// returns E_FAIL.
HRESULT CHal::EnumChannels()
{
    if (!device_) return E_FAIL;
    IVrxEnum* items = nullptr;
    HRESULT hr = device_->EnumItems(kVrxItemOutputChannel, &items);
    if (FAILED(hr)) return hr;
    if (!items) return E_FAIL;
    hr = S_OK;
    while (IVrxChannel* item = NextItem<IVrxChannel>(items)) {
        DWORD kind;
        hr = ReadKind(item, &kind);
        if (SUCCEEDED(hr) && kind == kVrxItemOutputChannel && !AppendChannel(item))
            hr = E_OUTOFMEMORY;
        item->Release();
        if (FAILED(hr)) break;
    }
    items->Release();
    if (FAILED(hr)) return hr;
    return channelCount_ > 0 ? S_OK : E_FAIL;
}

bool CHal::AppendChannel(IVrxChannel* channel)
{
    if (channelCount_ == channelCapacity_) {
        // Capacity doubles from a start of 4: 0 → 4 → 8 → 16, so the fifth append grows the array
        // to 8.
        const int capacity = channelCapacity_ ? channelCapacity_ * 2 : 4;
        void* grown = realloc(channels_, capacity * sizeof *channels_);
        // On failure the old block and every reference in it stay valid.
        if (!grown) return false;
        channels_ = static_cast<IVrxChannel**>(grown);
        channelCapacity_ = capacity;
    }
    // The array keeps its own reference; the caller still releases the one it holds.
    channel->AddRef();
    channels_[channelCount_++] = channel;
    return true;
}

void CHal::ReleaseChannels()
{
    // Drops the references but keeps the block and its capacity for the next enumeration; the
    // destructor frees it.
    for (int i = 0; i < channelCount_; ++i) channels_[i]->Release();
    channelCount_ = 0;
}
