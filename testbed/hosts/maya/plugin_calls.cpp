// MayaPluginCalls.dll: the testbed host's calls into a plug-in, compiled as
// the host is. Every call goes through MsvcInvoke, which lays out the
// argument area as the host's compiler does and reports what the callee
// popped.
#include "maya/MObject.h"
#include "maya/MRenderCallback.h"
#include "maya/MRenderData.h"
#include "maya/MStatus.h"
#include "maya_plugin_calls.h"
#include "msvc_invoke.h"

extern "C" {
// Bookkeeping exports of the testbed libraries, used to see what a call did to MObjects, which
// function-set object it made, and which render callbacks are registered.
__declspec(dllimport) int TestbedMayaObjectAlive(const void* object);
__declspec(dllimport) int TestbedMayaObjectFaults(void);
__declspec(dllimport) const void* TestbedMayaTakeFunctionSetObject(void);
__declspec(dllimport) int TestbedMayaCallbackCount(void);
__declspec(dllimport) void* TestbedMayaCallbackAt(int index);
}

// The record and MRenderData are copied into each other with memcpy, so both must be 132 bytes (33
// words).
static_assert(sizeof(TestbedMayaRenderRecord) == sizeof(MRenderData), "the record is the host's");

namespace {

// MStatus entry(MObject): the hidden result pointer, then the object copied
// into the argument area by its copy constructor; the callee destroys it.
struct EntryArguments {
    // result goes into the first word of the argument area, original is the source of the copy,
    // and area records where the arguments were built so the copy can be found after the call.
    MStatus* result;
    const MObject* original;
    void* area;
};

// Called by MsvcInvoke with the argument area it laid out. It writes the 4-byte result pointer at
// offset 0 and copy-constructs the MObject at offset 4; no destructor is run here, because the
// callee destroys the copy.
void __cdecl BuildEntryArguments(void* area, void* context)
{
    EntryArguments* arguments = static_cast<EntryArguments*>(context);
    arguments->area = area;
    memcpy(area, &arguments->result, sizeof arguments->result);
    new (static_cast<char*>(area) + 4) MObject(*arguments->original);
}

MRenderData RecordData(const TestbedMayaRenderRecord* record)
{
    MRenderData data;
    // A byte copy of the whole record, which the static_assert keeps the same size as the class.
    memcpy(&data, record, sizeof data);
    return data;
}

}  // namespace

extern "C" {

void TestbedMayaCallEntry(const void* entry, int objectId, TestbedMayaEntryCall* call)
{
    // Zeroed first, so every check that is not met reads as 0.
    memset(call, 0, sizeof *call);
    unsigned char slot[4];
    // With every byte set to the fill, status[3] after the call shows whether the callee wrote
    // past a three-byte status.
    memset(slot, TESTBED_MAYA_RESULT_FILL, sizeof slot);
    MObject object;
    object.testbedSetId(objectId);
    EntryArguments arguments = {reinterpret_cast<MStatus*>(slot), &object, nullptr};
    // The value before the call is discarded; only the one taken after the call is compared with
    // the copy's address.
    TestbedMayaTakeFunctionSetObject();
    // Faults are counted before the call, so the difference afterwards covers only this call.
    const int faults = TestbedMayaObjectFaults();
    // The argument area is 4 bytes of result pointer plus the MObject copied by value.
    const MsvcCall invoke = {entry, nullptr, 4 + sizeof(MObject), 0, BuildEntryArguments, &arguments};
    const MsvcCallResult result = MsvcInvoke(invoke);
    const void* copy = static_cast<char*>(arguments.area) + 4;
    memcpy(call->status, slot, sizeof slot);
    // Under the convention the callee returns the hidden result pointer in EAX, so EAX is compared
    // with the slot's address.
    call->returnedResultSlot = result.Pointer() == slot;
    call->stackError = result.stackError;
    call->copyStillAlive = TestbedMayaObjectAlive(copy);
    call->objectFaults = TestbedMayaObjectFaults() - faults;
    call->functionSetOnCopy = TestbedMayaTakeFunctionSetObject() == copy;
}

void TestbedMayaMakeRenderData(int kind, int width, int height, void* pixels,
                               TestbedMayaRenderRecord* record)
{
    MRenderData data;
    memset(&data, 0xCD, sizeof data);
    // The fields are unsigned short, so values are cut to 16 bits: a width of 70000 is stored as
    // 70000 - 65536 = 4464.
    data.bytesPerChannel = static_cast<unsigned short>(kind);
    data.xsize = static_cast<unsigned short>(width);
    data.ysize = static_cast<unsigned short>(height);
    data.rgbaArr = static_cast<unsigned char*>(pixels);
    memcpy(record, &data, sizeof data);
}

int TestbedMayaRender(const TestbedMayaRenderRecord* record, TestbedMayaCallbackAnswer* answers,
                      int capacity)
{
    const MRenderData data = RecordData(record);
    const int count = TestbedMayaCallbackCount();
    // Both slots run for every registered callback, even past capacity, so each one sees the
    // image; only the first capacity answers are written.
    for (int i = 0; i < count; ++i) {
        void* callback = TestbedMayaCallbackAt(i);
        // The one argument word is the address of this local copy of the record, which outlives
        // both calls.
        const MsvcCallResult render = MsvcCallSlot(callback, 2, MsvcArgs(MsvcArg(&data)));
        const MsvcCallResult post = MsvcCallSlot(callback, 3, MsvcArgs(MsvcArg(&data)));
        if (i >= capacity) continue;
        // Only AL is the bool result: an EAX of 0x00000100 has AL 0 and reads as false.
        answers[i].render = (render.eax & 0xFF) != 0;
        answers[i].postProcess = (post.eax & 0xFF) != 0;
        answers[i].stackKept = render.stackError == 0 && post.stackError == 0;
    }
    return count;
}

void TestbedMayaCallSlot(void* object, int slot, const unsigned int* words, int count,
                         TestbedMayaSlotCall* call)
{
    MsvcWords args = MsvcArgs();
    // At most 4 words are copied and the rest are ignored; a count of 0 or less passes no
    // arguments.
    for (; args.count < count && args.count < 4; ++args.count) args.word[args.count] = words[args.count];
    const MsvcCallResult result = MsvcCallSlot(object, slot, args);
    call->eax = result.eax;
    call->stackError = result.stackError;
}

void* TestbedMayaNewCallbackLike(const void* like)
{
    // Allocated and constructed in this library's heap; then the first pointer-sized word, the
    // table pointer, is overwritten with like's.
    MRenderCallback* object = new MRenderCallback;
    memcpy(static_cast<void*>(object), like, sizeof(void*));  // the other object's table
    return object;
}

int TestbedMayaBlockInUse(const void* block)
{
    // Checks the block against the C runtime heap this library was built with; nonzero when it is
    // a valid allocated block.
    return HeapValidate(reinterpret_cast<MsvcHandle>(_get_heap_handle()), 0, block) != 0;
}

// Frees the memory without running any destructor.
void TestbedMayaFreeBlock(void* block) { ::operator delete(block); }

}  // extern "C"
