// A process of its own for the cross-process tests of the testbed device: it
// makes one frame on the first mode of the first device as the HAL would,
// with whatever world TESTBED_DEVICE_WORLD gives it, and exits with 0 when
// every call succeeded (else the first failure's line number).
#include <objbase.h>

#include "vrx/ivrx_device.h"
#include "vrx/ivrx_channel.h"
#include "vrx/ivrx_enum.h"
#include "vrx/ivrx_image.h"
#include "vrx/ivrx_mode.h"
#include "vrx/ivrx_output_control.h"
#include "vrx/vrx_ids.h"

#define CHECK(x) \
    if (FAILED(x)) return __LINE__

namespace {

template <class T>
HRESULT First(IVrxEnum* e, T** out)
{
    ULONG fetched = 0;
    const HRESULT hr = e->Next(1, reinterpret_cast<void**>(out), &fetched);
    e->Release();
    return hr == S_OK && *out ? S_OK : E_FAIL;
}

int OneFrame()
{
    IVrxEnum* devices = nullptr;
    CHECK(CoCreateInstance(CLSID_VrxDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_IVrxEnum,
                           reinterpret_cast<void**>(&devices)));
    IVrxDevice* item = nullptr;
    CHECK(First(devices, &item));
    IVrxDevice* device = nullptr;
    CHECK(item->GetDevice(&device));
    item->Release();
    IVrxEnum* items = nullptr;
    CHECK(device->EnumItems(2, &items));
    IVrxChannel* channel = nullptr;
    CHECK(First(items, &channel));
    IVrxEnum* modes = nullptr;
    CHECK(channel->EnumModes(&modes));
    channel->Release();
    IVrxMode* mode = nullptr;
    CHECK(First(modes, &mode));
    IVrxOutputControl* control = nullptr;
    CHECK(device->QueryInterface(IID_IVrxOutputControl, reinterpret_cast<void**>(&control)));
    device->Release();
    CHECK(control->Attach(0, mode, 0));
    mode->Release();
    IVrxImage* frame = nullptr;
    CHECK(control->GetVideoBuffer(&frame, 0, 0));
    CHECK(control->SubmitVideoBuffer(0));  // where a test holds it
    frame->Release();
    control->Release();
    return 0;
}

}  // namespace

int main()
{
    CoInitialize(nullptr);
    const int result = OneFrame();
    CoUninitialize();
    return result;
}
