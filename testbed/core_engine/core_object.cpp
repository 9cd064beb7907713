/*
 * Stands in for the library's factory and main interface in one object, logging each call. Several
 * calls first ask TestbedTakeFailure whether the test wants them to fail, and answer through
 * TestbedFailOut when it does. Create, CreateInstance and QueryInterface all resolve interfaces
 * through FindInterface, the last after its log line. CreateObject hands out new video processors
 * by class id. CreateImage builds images whose key planes, pitch and fill the testbed chooses, and
 * the numbered slots share AnswerUnknownSlot.
 */
#include "core_object.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "format.h"
#include "image.h"
#include "main_class.h"
#include "video_processors.h"
#include "vrx/vrx_ids.h"

namespace {

// A main-interface slot known only by its argument count: logged as
// "Op<slot> <arguments>", answered with its own number as a success code.
HRESULT AnswerUnknownSlot(int slot, std::initializer_list<ULONG_PTR> args)
{
    char line[128];
    // snprintf returns the length it wanted, so used can pass sizeof line once a write is cut
    // short; the check then drops every later argument.
    size_t used = static_cast<size_t>(snprintf(line, sizeof line, "Op%d", slot));
    for (ULONG_PTR arg : args)
        if (used < sizeof line) used += snprintf(line + used, sizeof line - used, " %lu", arg);
    TestbedLog("%s", line);
    // Slot numbers are positive, so SUCCEEDED accepts this return value.
    return slot;
}

}  // namespace

HRESULT CoreObject::Create(REFIID iid, void** out)
{
    CoreObject* object = new (std::nothrow) CoreObject;
    if (!object) {
        *out = nullptr;
        return E_OUTOFMEMORY;
    }
    HRESULT hr = object->FindInterface(iid, out);
    object->Release();
    return hr;
}

HRESULT CoreObject::QueryInterface(REFIID iid, void** out)
{
    // 39 bytes hold a GUID in its braced 38-character text form plus the terminator.
    char text[39];
    TestbedLog("QueryInterface %s", FormatGuid(iid, text));
    return FindInterface(iid, out);
}

HRESULT CoreObject::FindInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    IUnknown* found = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory)) {
        found = static_cast<IClassFactory*>(this);
    } else if (IsEqualGUID(iid, MainInterfaceId())) {
        // Only the one id from MainInterfaceId is answered, and a test can fail that query here;
        // IID_IVrxCore gets the IVrxCore face, any other main id the IVrxCoreEng face.
        HRESULT hr = TestbedTakeFailure(TestbedCallQueryMainInterface);
        if (FAILED(hr)) return TestbedFailOut(out, hr);
        if (IsEqualGUID(iid, IID_IVrxCore))
            found = static_cast<IVrxCore*>(this);
        else
            found = static_cast<IVrxCoreEng*>(this);
    }
    return AnswerQuery(found, out);
}

ULONG CoreObject::AddRef() { return m_refs.AddRef(); }

ULONG CoreObject::Release() { return m_refs.Release([this] { delete this; }); }

HRESULT CoreObject::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    char text[39];
    TestbedLog("CreateInstance %s", FormatGuid(iid, text));
    if (!out) return E_POINTER;
    *out = nullptr;
    // Aggregation is refused after *out is cleared, so the caller still sees null.
    if (outer) return CLASS_E_NOAGGREGATION;
    return FindInterface(iid, out);
}

HRESULT CoreObject::LockServer(BOOL lock)
{
    TestbedLog("LockServer %d", lock ? 1 : 0);
    // Any nonzero BOOL, not only TRUE, counts as a lock.
    TestbedServerLock(lock != FALSE);
    return S_OK;
}

HRESULT CoreObject::CreateObject(const char* file, int line, IUnknown* outer, REFCLSID clsid,
                                 void** out)
{
    char text[39];
    TestbedLog("CreateObject %s %d %d %s", file ? file : "(null)", line, outer ? 1 : 0,
               FormatGuid(clsid, text));
    if (!out) return E_POINTER;
    *out = nullptr;
    // A failure for every class, then one for VideoProcessor2 only, both checked before anything
    // is allocated.
    HRESULT hr = TestbedTakeFailure(TestbedCallCreateObject);
    if (FAILED(hr)) return TestbedFailOut(out, hr);
    if (IsEqualGUID(clsid, CLSID_VrxVideoProcessor2)) {
        hr = TestbedTakeFailure(TestbedCallCreateVideoProcessor2);
        if (FAILED(hr)) return TestbedFailOut(out, hr);
        *out = static_cast<IVrxVideoProcessor2*>(new (std::nothrow) VideoProcessor2);
    } else if (IsEqualGUID(clsid, CLSID_VrxVideoProcessor)) {
        *out = static_cast<IVrxVideoProcessor*>(new (std::nothrow) VideoProcessor);
    } else {
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    // A null from the nothrow new is reported as E_OUTOFMEMORY.
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CoreObject::CreateImage(IVrxFormat* format, int flag, IVrxImage** out)
{
    FormatFields fields = {};
    char geometry[96] = "";
    const bool known = ReadFormatFields(format, &fields);
    // An unreadable format leaves geometry empty, so the log line carries only the flag.
    if (known) DescribeFields(fields, geometry);
    TestbedLogWith(geometry, "CreateImage %d", flag);
    if (!out) return E_POINTER;
    *out = nullptr;
    HRESULT hr = TestbedTakeFailure(TestbedCallCreateImage);
    if (FAILED(hr)) return TestbedFailOut(out, hr);
    const bool withKey = known && TestbedKeyPlanesWanted() && fields.fourcc == 0x32595559;  // "YUY2"
    int extraPitch = 0, pixelFill = -1;
    TestbedNewImageLayout(&extraPitch, &pixelFill);
    int pitch = 0;
    // Line bytes are rounded up to a multiple of 4, then widened by extraPitch: width 3 at 24 bits
    // gives 9, rounded to 12, plus 8 gives 20. Otherwise pitch 0 goes to Image::Create.
    if (known && extraPitch > 0)
        pitch = ((fields.width * (fields.bitCount / 8) + 3) & ~3) + extraPitch;
    hr = Image::Create(format, withKey, out, pitch);
    if (SUCCEEDED(hr) && pixelFill >= 0) {
        IVrxImage* image = *out;
        // Only width times bytes per pixel of each line is filled; bytes past them up to the pitch
        // keep what Image::Create left.
        const size_t lineBytes = static_cast<size_t>(image->GetWidth()) * (image->GetBitCount() / 8);
        for (int y = 0; y < image->GetHeight(); ++y)
            memset(image->GetData() + static_cast<size_t>(y) * image->GetPitch(), pixelFill, lineBytes);
    }
    return hr;
}

// Op6 with 1, 2, 3, 4 logs "Op6 1 2 3 4" and returns 6.
HRESULT CoreObject::Op6(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d)
{
    return AnswerUnknownSlot(6, {a, b, c, d});
}

HRESULT CoreObject::Op7(ULONG_PTR a, ULONG_PTR b) { return AnswerUnknownSlot(7, {a, b}); }

HRESULT CoreObject::Op8(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d, ULONG_PTR e)
{
    return AnswerUnknownSlot(8, {a, b, c, d, e});
}

HRESULT CoreObject::Op10(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d, ULONG_PTR e,
                         ULONG_PTR f)
{
    return AnswerUnknownSlot(10, {a, b, c, d, e, f});
}

HRESULT CoreObject::Op11(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c, ULONG_PTR d)
{
    return AnswerUnknownSlot(11, {a, b, c, d});
}

HRESULT CoreObject::Op12(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c)
{
    return AnswerUnknownSlot(12, {a, b, c});
}

HRESULT CoreObject::Op13(ULONG_PTR a) { return AnswerUnknownSlot(13, {a}); }

HRESULT CoreObject::Op14(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c)
{
    return AnswerUnknownSlot(14, {a, b, c});
}

HRESULT CoreObject::Op15(ULONG_PTR a) { return AnswerUnknownSlot(15, {a}); }
