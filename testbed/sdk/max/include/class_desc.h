// The host's class descriptor: a plug-in offers each of its classes through
// one. Declared in the host's order; MSVC places the overloads of one name
// together, in reverse order of declaration, which gives the 49 slots noted.
// The inline bodies are the defaults every plug-in carries; four operations
// come from core.dll.
#pragma once

#include "base_interface.h"

// The trailing numbers are the vtable positions the host calls. A plug-in derives from this and
// fills in the pure operations. Adding, removing or reordering any virtual here shifts every slot
// after it.
class ClassDesc {
public:
    // The destructor holds the single slot 0, so the operations below start at 1.
    virtual ~ClassDesc() {}                                                      // 0
    virtual int IsPublic() = 0;                                                  // 1
    // A default argument lives at the call site, not in the slot. A caller by slot number must
    // therefore pass the flag itself, since the thiscall callee pops one word.
    virtual void* Create(BOOL loading = FALSE) = 0;                              // 2
    virtual int BeginCreate(Interface*) { return 0; }                            // 3
    virtual int EndCreate(Interface*) { return 0; }                              // 4
    virtual const TCHAR* ClassName() = 0;                                        // 5
    virtual SClass_ID SuperClassID() = 0;                                        // 6
    virtual Class_ID ClassID() = 0;                                              // 7
    virtual const TCHAR* Category() = 0;                                         // 8
    virtual BOOL OkToCreate(Interface*) { return TRUE; }                         // 9
    virtual BOOL HasClassParams() { return FALSE; }                              // 10
    virtual void EditClassParams(HWND) {}                                        // 11
    virtual void ResetClassParams(BOOL = FALSE) {}                               // 12
    virtual int NumActionTables() { return 0; }                                  // 13
    virtual ActionTable* GetActionTable(int) { return nullptr; }                 // 14
    virtual BOOL IsManipulator() { return FALSE; }                               // 15
    virtual BOOL CanManipulate(ReferenceTarget*) { return FALSE; }               // 16
    virtual BOOL CanManipulateNode(INode*) { return FALSE; }                     // 17
    // Declared first but placed second: MSVC groups these overloads in reverse, so this
    // two-argument form is slot 19 and the one-argument form below is slot 18.
    virtual Manipulator* CreateManipulator(ReferenceTarget*, INode*) { return nullptr; }  // 19
    virtual Manipulator* CreateManipulator(INode*) { return nullptr; }           // 18
    virtual BOOL NeedsToSave() { return FALSE; }                                 // 20
    virtual IOResult Save(ISave*) { return IO_OK; }                              // 21
    virtual IOResult Load(ILoad*) { return IO_OK; }                              // 22
    virtual DWORD InitialRollupPageState() { return 0x7fffffff; }                // 23
    virtual const TCHAR* InternalName() { return nullptr; }                      // 24
    virtual HINSTANCE HInstance() { return nullptr; }                            // 25
    virtual int NumParamBlockDescs() { return 0; }                               // 26
    virtual ParamBlockDesc2* GetParamBlockDesc(int) { return nullptr; }          // 27
    virtual ParamBlockDesc2* GetParamBlockDescByID(BlockID) { return nullptr; }  // 28
    virtual void AddParamBlockDesc(ParamBlockDesc2*) {}                          // 29
    virtual void BeginEditParams(IObjParam*, ReferenceMaker*, ULONG, Animatable*) {}  // 30
    virtual void EndEditParams(IObjParam*, ReferenceMaker*, ULONG, Animatable*) {}    // 31
    virtual void InvalidateUI(ParamBlockDesc2*) {}                               // 32
    // This is one of the four operations whose bodies core.dll supplies; each plug-in's slot 33
    // refers to that single definition.
    MAX_CORE_API virtual TCHAR* GetRsrcString(INT_PTR id);                       // 33
    virtual void MakeAutoParamBlocks(ReferenceMaker*) {}                         // 34
    virtual int NumParamMaps() { return 0; }                                     // 35
    // This is the same reversed grouping as above: the index form, declared first, takes slot 37,
    // and the descriptor form takes slot 36.
    virtual IParamMap2* GetParamMap(int) { return nullptr; }                     // 37
    virtual IParamMap2* GetParamMap(ParamBlockDesc2*) { return nullptr; }        // 36
    virtual void SetUserDlgProc(ParamBlockDesc2*, ParamMap2UserDlgProc* = nullptr) {}  // 38
    virtual ParamMap2UserDlgProc* GetUserDlgProc(ParamBlockDesc2*) { return nullptr; }  // 39
    virtual bool DrawRepresentation(COLORREF, HDC, Rect&) { return false; }      // 40
    // Both this and GetInterfaceAt read the private table directly, so i must lie between 0 and
    // NumInterfaces() - 1.
    virtual int NumInterfaces() { return interfaces.Count(); }                   // 41
    virtual FPInterface* GetInterfaceAt(int i) { return interfaces[i]; }         // 42
    // The by-ID form, declared before the by-name form, lands after it at slot 44. Both bodies
    // come from core.dll.
    MAX_CORE_API virtual FPInterface* GetInterface(Interface_ID id);             // 44
    MAX_CORE_API virtual FPInterface* GetInterface(TCHAR* name);                 // 43
    MAX_CORE_API virtual void AddInterface(FPInterface* fpi);                    // 45
    virtual void ClearInterfaces() { interfaces.ZeroCount(); }                   // 46
    virtual Class_ID SubClassID() { return Class_ID(); }                         // 47
    // The three ULONG_PTR defaults exist only for callers that see this declaration; a slot caller
    // passes all four words.
    virtual INT_PTR Execute(int, ULONG_PTR = 0, ULONG_PTR = 0, ULONG_PTR = 0) { return 0; }  // 48

private:
    // This is the only data member. Together with the vtable pointer it makes up the 8 bytes
    // asserted below, so the table itself occupies one 4-byte word.
    Tab<FPInterface*> interfaces;
};

// Any added field or base class would change this size and break the assertion.
static_assert(sizeof(ClassDesc) == 8, "the slot table and the interface table");
