// The library's exports: the in-process COM entries and the testbed's
// factories for objects that the core engine's interfaces cannot make.
#include <objbase.h>

#include "buffer.h"
#include "core_object.h"
#include "format.h"
#include "image.h"
#include "main_class.h"

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out)
{
    // Room for a braced GUID, 32 hex digits, 4 dashes and 2 braces, which is 38 characters, plus
    // its NUL.
    char clsidText[39], iidText[39];
    TestbedLog("DllGetClassObject %s %s", FormatGuid(clsid, clsidText),
               FormatGuid(iid, iidText));
    if (!out) return E_POINTER;
    *out = nullptr;
    // The log line and the injected failure come before the class check, so a call with a wrong
    // CLSID is still logged and can still be made to fail.
    HRESULT hr = TestbedTakeFailure(TestbedCallDllGetClassObject);
    if (FAILED(hr)) return TestbedFailOut(out, hr);
    // Only the build's own class is served; CoreObject is the class factory object for it.
    if (!IsEqualGUID(clsid, MainClassId())) return CLASS_E_CLASSNOTAVAILABLE;
    return CoreObject::Create(iid, out);
}

// The library may go when nothing of it is alive and nobody locks it.
STDAPI DllCanUnloadNow()
{
    // S_OK is 0 and S_FALSE is 1, which the log line prints as "DllCanUnloadNow 0" or "... 1".
    HRESULT hr = (TestbedLiveCount(TestbedKindAll) == 0 && TestbedServerLocks() == 0) ? S_OK
                                                                                       : S_FALSE;
    TestbedLog("DllCanUnloadNow %ld", static_cast<long>(hr));
    return hr;
}

extern "C" {

HRESULT TestbedCreateFormat(const TestbedFormatDesc* desc, IVrxFormat** out)
{
    if (!desc || !out) return E_POINTER;
    // The description is copied as given; width, height and bit count are checked only later, by
    // Image::Create.
    FormatFields fields;
    fields.width = desc->width;
    fields.height = desc->height;
    fields.rect = desc->rect;
    fields.aspectX = desc->aspectX;
    fields.aspectY = desc->aspectY;
    // The two plain ints of the C description become one Rational.
    fields.rate = Rational{desc->rateNum, desc->rateDen};
    fields.scanType = desc->scanType;
    fields.fourcc = desc->fourcc;
    fields.bitCount = desc->bitCount;
    return Format::Create(fields, out);
}

HRESULT TestbedCreateImage(IVrxFormat* format, int withKeyPlane, IVrxImage** out)
{
    // The plain-C int flag maps to bool: any nonzero value asks for a key plane.
    return Image::Create(format, withKeyPlane != 0, out);
}

HRESULT TestbedCreateImageWithPitch(IVrxFormat* format, int withKeyPlane, int pitch,
                                   IVrxImage** out)
{
    // A pitch of 0 selects the default pitch.
    return Image::Create(format, withKeyPlane != 0, out, pitch);
}

HRESULT TestbedCreateBuffer(DWORD size, IVrxBuffer** out) { return Buffer::Create(size, out); }

}  // extern "C"
