// What 3ds max's headers define for the class descriptor's operations that a
// plug-in leaves alone: every plug-in carries these bodies itself, each with
// the argument bytes its slot pops and the result it gives.
#pragma once

#include "max_boundary.h"

// ~ClassDesc: its interface table is given back to maxutil.dll.
void ClassDescDestructor(HostClassDesc* self);

int MAX_THISCALL DefaultBeginCreate(HostClassDesc*, HostWord);                    // 3: 0
int MAX_THISCALL DefaultEndCreate(HostClassDesc*, HostWord);                      // 4: 0
BOOL MAX_THISCALL DefaultOkToCreate(HostClassDesc*, HostWord);                    // 9: TRUE
BOOL MAX_THISCALL DefaultHasClassParams(HostClassDesc*);                          // 10: FALSE
void MAX_THISCALL DefaultEditClassParams(HostClassDesc*, HostWord);               // 11
void MAX_THISCALL DefaultResetClassParams(HostClassDesc*, HostWord);              // 12
int MAX_THISCALL DefaultNumActionTables(HostClassDesc*);                          // 13: 0
HostWord MAX_THISCALL DefaultGetActionTable(HostClassDesc*, HostWord);            // 14: NULL
BOOL MAX_THISCALL DefaultIsManipulator(HostClassDesc*);                           // 15: FALSE
BOOL MAX_THISCALL DefaultCanManipulate(HostClassDesc*, HostWord);                 // 16: FALSE
BOOL MAX_THISCALL DefaultCanManipulateNode(HostClassDesc*, HostWord);             // 17: FALSE
HostWord MAX_THISCALL DefaultCreateManipulatorForNode(HostClassDesc*, HostWord);  // 18: NULL
HostWord MAX_THISCALL DefaultCreateManipulator(HostClassDesc*, HostWord, HostWord);  // 19: NULL
BOOL MAX_THISCALL DefaultNeedsToSave(HostClassDesc*);                             // 20: FALSE
int MAX_THISCALL DefaultSave(HostClassDesc*, HostWord);                           // 21: IO_OK
int MAX_THISCALL DefaultLoad(HostClassDesc*, HostWord);                           // 22: IO_OK
DWORD MAX_THISCALL DefaultInitialRollupPageState(HostClassDesc*);                 // 23: 0x7fffffff
HostWord MAX_THISCALL DefaultInternalName(HostClassDesc*);                        // 24: NULL
HostWord MAX_THISCALL DefaultHInstance(HostClassDesc*);                           // 25: NULL
int MAX_THISCALL DefaultNumParamBlockDescs(HostClassDesc*);                       // 26: 0
HostWord MAX_THISCALL DefaultGetParamBlockDesc(HostClassDesc*, HostWord);         // 27: NULL
HostWord MAX_THISCALL DefaultGetParamBlockDescByID(HostClassDesc*, short);        // 28: NULL
void MAX_THISCALL DefaultAddParamBlockDesc(HostClassDesc*, HostWord);             // 29
void MAX_THISCALL DefaultBeginEditParams(HostClassDesc*, HostWord, HostWord, HostWord, HostWord);  // 30
void MAX_THISCALL DefaultEndEditParams(HostClassDesc*, HostWord, HostWord, HostWord, HostWord);    // 31
void MAX_THISCALL DefaultInvalidateUI(HostClassDesc*, HostWord);                  // 32
void MAX_THISCALL DefaultMakeAutoParamBlocks(HostClassDesc*, HostWord);           // 34
int MAX_THISCALL DefaultNumParamMaps(HostClassDesc*);                             // 35: 0
HostWord MAX_THISCALL DefaultGetParamMapForDesc(HostClassDesc*, HostWord);        // 36: NULL
HostWord MAX_THISCALL DefaultGetParamMap(HostClassDesc*, HostWord);               // 37: NULL
void MAX_THISCALL DefaultSetUserDlgProc(HostClassDesc*, HostWord, HostWord);      // 38
HostWord MAX_THISCALL DefaultGetUserDlgProc(HostClassDesc*, HostWord);            // 39: NULL
bool MAX_THISCALL DefaultDrawRepresentation(HostClassDesc*, HostWord, HostWord, HostWord);  // 40: false
int MAX_THISCALL DefaultNumInterfaces(HostClassDesc*);                            // 41: table count
void* MAX_THISCALL DefaultGetInterfaceAt(HostClassDesc*, int i);                  // 42: entry i, unchecked
void MAX_THISCALL DefaultClearInterfaces(HostClassDesc*);                         // 46: count to 0
ClassId* MAX_THISCALL DefaultSubClassID(HostClassDesc*, ClassId* result);         // 47: {~0, ~0}
INT_PTR MAX_THISCALL DefaultExecute(HostClassDesc*, int, HostWord, HostWord, HostWord);  // 48: 0
