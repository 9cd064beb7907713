/*
 * Supplies the class descriptor's default slot bodies: most ignore their arguments and do nothing
 * or give a fixed zero, null, FALSE or TRUE, so a descriptor's table can point at them for
 * operations it leaves alone. Only four read the descriptor, all through its maxutil.dll-owned
 * interface table: the destructor, the interface count, indexed access and clearing.
 */
#include "class_desc_defaults.h"

// HostZfree gets the address of th, so it frees the block and leaves th cleared.
void ClassDescDestructor(HostClassDesc* self) { HostZfree(reinterpret_cast<void**>(&self->interfaces.th)); }

int MAX_THISCALL DefaultBeginCreate(HostClassDesc*, HostWord) { return 0; }
int MAX_THISCALL DefaultEndCreate(HostClassDesc*, HostWord) { return 0; }
BOOL MAX_THISCALL DefaultOkToCreate(HostClassDesc*, HostWord) { return TRUE; }
BOOL MAX_THISCALL DefaultHasClassParams(HostClassDesc*) { return FALSE; }
void MAX_THISCALL DefaultEditClassParams(HostClassDesc*, HostWord) {}
void MAX_THISCALL DefaultResetClassParams(HostClassDesc*, HostWord) {}
int MAX_THISCALL DefaultNumActionTables(HostClassDesc*) { return 0; }
HostWord MAX_THISCALL DefaultGetActionTable(HostClassDesc*, HostWord) { return 0; }
BOOL MAX_THISCALL DefaultIsManipulator(HostClassDesc*) { return FALSE; }
BOOL MAX_THISCALL DefaultCanManipulate(HostClassDesc*, HostWord) { return FALSE; }
BOOL MAX_THISCALL DefaultCanManipulateNode(HostClassDesc*, HostWord) { return FALSE; }
HostWord MAX_THISCALL DefaultCreateManipulatorForNode(HostClassDesc*, HostWord) { return 0; }
HostWord MAX_THISCALL DefaultCreateManipulator(HostClassDesc*, HostWord, HostWord) { return 0; }
BOOL MAX_THISCALL DefaultNeedsToSave(HostClassDesc*) { return FALSE; }
// Save and Load touch no data; 0 is the IO_OK result, so a class with nothing stored still loads.
int MAX_THISCALL DefaultSave(HostClassDesc*, HostWord) { return 0; }
int MAX_THISCALL DefaultLoad(HostClassDesc*, HostWord) { return 0; }
// The command panel tells from this value that the operation is the default.
DWORD MAX_THISCALL DefaultInitialRollupPageState(HostClassDesc*) { return 0x7fffffff; }
HostWord MAX_THISCALL DefaultInternalName(HostClassDesc*) { return 0; }
HostWord MAX_THISCALL DefaultHInstance(HostClassDesc*) { return 0; }
int MAX_THISCALL DefaultNumParamBlockDescs(HostClassDesc*) { return 0; }
HostWord MAX_THISCALL DefaultGetParamBlockDesc(HostClassDesc*, HostWord) { return 0; }
HostWord MAX_THISCALL DefaultGetParamBlockDescByID(HostClassDesc*, short) { return 0; }
void MAX_THISCALL DefaultAddParamBlockDesc(HostClassDesc*, HostWord) {}
void MAX_THISCALL DefaultBeginEditParams(HostClassDesc*, HostWord, HostWord, HostWord, HostWord) {}
void MAX_THISCALL DefaultEndEditParams(HostClassDesc*, HostWord, HostWord, HostWord, HostWord) {}
void MAX_THISCALL DefaultInvalidateUI(HostClassDesc*, HostWord) {}
void MAX_THISCALL DefaultMakeAutoParamBlocks(HostClassDesc*, HostWord) {}
int MAX_THISCALL DefaultNumParamMaps(HostClassDesc*) { return 0; }
HostWord MAX_THISCALL DefaultGetParamMapForDesc(HostClassDesc*, HostWord) { return 0; }
HostWord MAX_THISCALL DefaultGetParamMap(HostClassDesc*, HostWord) { return 0; }
void MAX_THISCALL DefaultSetUserDlgProc(HostClassDesc*, HostWord, HostWord) {}
HostWord MAX_THISCALL DefaultGetUserDlgProc(HostClassDesc*, HostWord) { return 0; }
bool MAX_THISCALL DefaultDrawRepresentation(HostClassDesc*, HostWord, HostWord, HostWord) { return false; }
// Count reads a NULL block as 0 interfaces.
int MAX_THISCALL DefaultNumInterfaces(HostClassDesc* self) { return self->interfaces.Count(); }
// At does no bounds check and reads through th, so i must be below the count and the block must
// exist.
void* MAX_THISCALL DefaultGetInterfaceAt(HostClassDesc* self, int i) { return self->interfaces.At(i); }

// The count only: the block and its size stay.
void MAX_THISCALL DefaultClearInterfaces(HostClassDesc* self)
{
    // A NULL block already counts as empty, so only an existing block is touched.
    if (self->interfaces.th) self->interfaces.th->count = 0;
}

// No sub-class: the identifier's "none", both words all ones.
ClassId* MAX_THISCALL DefaultSubClassID(HostClassDesc*, ClassId* result)
{
    *result = {0xFFFFFFFF, 0xFFFFFFFF};
    // The caller's hidden result pointer is returned, as the host's compiler expects for
    // identifier results.
    return result;
}

// Execute handles no command and answers 0 for every cmd.
INT_PTR MAX_THISCALL DefaultExecute(HostClassDesc*, int, HostWord, HostWord, HostWord) { return 0; }
