/*
 * Describes the plug-in's one class to 3ds max through a ClassDesc slot table. The host reads the
 * class name and category from the string table, the super class and class ids, and calls Create
 * for each new CVideoOut device. g_videoOutClassDesc is static data pointing at that table. Slots
 * this class has no use for are filled from the headers' defaults.
 */
#include "video_out_class_desc.h"

#include "class_desc_defaults.h"
#include "resource_ids.h"
#include "resource_text.h"
#include "video_out.h"

namespace {

// The scalar deleting destructor: ~ClassDesc, then the memory when bit 0 of
// flags asks for it.
void* MAX_THISCALL Destroy(HostClassDesc* self, unsigned flags)
{
    // The interface table is given back before any free. With bit 0 clear the memory is left to
    // the caller, and the object is returned either way.
    ClassDescDestructor(self);
    if (flags & 1) ::operator delete(self);
    return self;
}

// Nonzero: the class is public, listed for the user to pick.
int MAX_THISCALL IsPublic(HostClassDesc*) { return 1; }

// A new CVideoOut, NULL when out of memory.
void* MAX_THISCALL Create(HostClassDesc*, BOOL) { return CVideoOut::Create(); }

// ClassName and Category hand out LoadResourceText's one shared buffer, so each text is
// overwritten by the next one loaded. Either returns NULL when the string cannot be loaded.
const char* MAX_THISCALL ClassName(HostClassDesc*) { return LoadResourceText(IDS_CLASS_NAME); }

// Places the device in the host's bitmap input/output super class, where kVideoOutClassId
// identifies it.
unsigned long MAX_THISCALL SuperClassID(HostClassDesc*) { return kBitmapIOSuperClassId; }

ClassId* MAX_THISCALL ClassID(HostClassDesc*, ClassId* result)
{
    *result = kVideoOutClassId;
    // The id goes into the caller's result buffer, and that same pointer is returned.
    return result;
}

const char* MAX_THISCALL Category(HostClassDesc*) { return LoadResourceText(IDS_CATEGORY); }

// ClassDesc's slots in 3ds max's order: the plug-in's own operations, the
// headers' defaults and, at 33 and 43-45, core.dll's.
constexpr ClassDescSlots kVideoOutClassDescSlots = {
    .scalarDeletingDestructor = Destroy,
    .isPublic = IsPublic,
    .create = Create,
    .beginCreate = DefaultBeginCreate,
    .endCreate = DefaultEndCreate,
    .className = ClassName,
    .superClassID = SuperClassID,
    .classID = ClassID,
    .category = Category,
    .okToCreate = DefaultOkToCreate,
    .hasClassParams = DefaultHasClassParams,
    .editClassParams = DefaultEditClassParams,
    .resetClassParams = DefaultResetClassParams,
    .numActionTables = DefaultNumActionTables,
    .getActionTable = DefaultGetActionTable,
    .isManipulator = DefaultIsManipulator,
    .canManipulate = DefaultCanManipulate,
    .canManipulateNode = DefaultCanManipulateNode,
    .createManipulatorForNode = DefaultCreateManipulatorForNode,
    .createManipulator = DefaultCreateManipulator,
    .needsToSave = DefaultNeedsToSave,
    .save = DefaultSave,
    .load = DefaultLoad,
    .initialRollupPageState = DefaultInitialRollupPageState,
    .internalName = DefaultInternalName,
    .hInstance = DefaultHInstance,
    .numParamBlockDescs = DefaultNumParamBlockDescs,
    .getParamBlockDesc = DefaultGetParamBlockDesc,
    .getParamBlockDescByID = DefaultGetParamBlockDescByID,
    .addParamBlockDesc = DefaultAddParamBlockDesc,
    .beginEditParams = DefaultBeginEditParams,
    .endEditParams = DefaultEndEditParams,
    .invalidateUI = DefaultInvalidateUI,
    .getRsrcString = ClassDescGetRsrcString,
    .makeAutoParamBlocks = DefaultMakeAutoParamBlocks,
    .numParamMaps = DefaultNumParamMaps,
    .getParamMapForDesc = DefaultGetParamMapForDesc,
    .getParamMap = DefaultGetParamMap,
    .setUserDlgProc = DefaultSetUserDlgProc,
    .getUserDlgProc = DefaultGetUserDlgProc,
    .drawRepresentation = DefaultDrawRepresentation,
    .numInterfaces = DefaultNumInterfaces,
    .getInterfaceAt = DefaultGetInterfaceAt,
    .getInterfaceByName = ClassDescGetInterfaceByName,
    .getInterface = ClassDescGetInterface,
    .addInterface = ClassDescAddInterface,
    .clearInterfaces = DefaultClearInterfaces,
    .subClassID = DefaultSubClassID,
    .execute = DefaultExecute,
};

}  // namespace

// Aggregate initialisation means no constructor code runs at load: the slot table pointer and the
// NULL interface table are in place before the host's first call.
VideoOutClassDesc g_videoOutClassDesc = {{&kVideoOutClassDescSlots, {nullptr}}};

// The same destructor that Destroy runs, without freeing anything, since the object is in static
// storage.
VideoOutClassDesc::~VideoOutClassDesc() { ClassDescDestructor(this); }
