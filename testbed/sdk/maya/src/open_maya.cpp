// OpenMaya.dll of the testbed's Maya: MStatus and the recording MFnPlugin.
#include "maya/MFnPlugin.h"
#include "maya/MStatus.h"
#include "msvc_module.h"
#include "testbed_maya_control.h"

extern "C" __declspec(dllimport) void TestbedMayaLog(const char* line);

namespace {

// Every MStatus built here stores this internal code, so none ever carries one.
constexpr unsigned char kNoInternalCode = 0xFF;

// The MObject given to the latest MFnPlugin constructor; TestbedMayaTakeFunctionSetObject hands it
// out and resets it to null, so each stored pointer is taken at most once.
MObject* g_functionSetObject;

// What the constructor leaves in an object's check word.
const void* CheckMark(const MFnBase* object)
{
    // The address is XORed with a fixed constant, so the destructor's recomputation from its own
    // this matches only if the word is untouched and the object still sits where it was built.
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(object) ^ 0x5EC0FFEEu);
}

const char* Text(const char* text) { return text ? text : "(null)"; }

}  // namespace

MStatus::MStatus() : code_(kSuccess), internal_(kNoInternalCode), ok_(true) {}

// ok_ depends on the code alone: any code other than kSuccess is a failure.
MStatus::MStatus(MStatusCode code)
    : code_(static_cast<unsigned char>(code)), internal_(kNoInternalCode), ok_(code == kSuccess)
{
}

MStatus::MStatus(const MStatus& other)
    : code_(other.code_), internal_(other.internal_), ok_(other.ok_)
{
}

MStatus& MStatus::operator=(const MStatus& other)
{
    code_ = other.code_;
    internal_ = other.internal_;
    ok_ = other.ok_;
    return *this;
}

MFnBase::MFnBase() : object_(nullptr), check_(CheckMark(this)), referenceCounted_(false) {}

MFnBase::~MFnBase() {}

// Every one of the 16 bytes is written, so a caller that made room for less
// loses what lay behind.
MFnPlugin::MFnPlugin(MObject& object, const char* vendor, const char* version,
                     const char* requiredApiVersion, MStatus* returnStatus)
{
    object_ = &object;
    referenceCounted_ = true;
    // Published before the log line, so a reader who sees the line can already take the object.
    __atomic_store_n(&g_functionSetObject, &object, __ATOMIC_SEQ_CST);
    char line[160];
    _snprintf(line, sizeof line, "MFnPlugin %d \"%s\" \"%s\" \"%s\" %s", object.testbedId(),
              Text(vendor), Text(version), Text(requiredApiVersion),
              returnStatus ? "status" : "NULL");
    // _snprintf leaves no terminator when the text fills the buffer, so one is forced into the
    // last byte.
    line[sizeof line - 1] = '\0';
    TestbedMayaLog(line);
    if (returnStatus) *returnStatus = MStatus(MStatus::kSuccess);
}

MFnPlugin::~MFnPlugin()
{
    const MObject* object = static_cast<const MObject*>(object_);
    // Both must hold: MFnBase leaves referenceCounted_ false, and only this constructor sets it
    // true.
    const bool intact = check_ == CheckMark(this) && referenceCounted_;
    char line[64];
    _snprintf(line, sizeof line, "~MFnPlugin %d%s", object ? object->testbedId() : 0,
              intact ? "" : " damaged");
    line[sizeof line - 1] = '\0';
    TestbedMayaLog(line);
}

extern "C" __declspec(dllexport) const void* TestbedMayaTakeFunctionSetObject(void)
{
    // It returns the stored pointer and leaves null, so a second take returns null until another
    // MFnPlugin is built.
    return __atomic_exchange_n(&g_functionSetObject, nullptr, __ATOMIC_SEQ_CST);
}
