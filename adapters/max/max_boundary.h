// Where the plug-in meets 3ds max, which is built with Microsoft's compiler:
// every host function the plug-in uses, under a plain name in that
// compiler's calling convention (member functions thiscall: `this` in ECX,
// the callee pops; hidden result pointers and by-value identifiers written
// out as plain parameters), the host objects' sizes and the offsets the
// plug-in reads, and the slot tables through which the host calls the
// plug-in's objects, in the host's order. The decorated names behind the
// plain ones are in core.def, bmm.def and maxutil.def.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#define MAX_THISCALL __attribute__((thiscall))

// The bitmap library's 16-bit result and status word.
typedef unsigned short BMMRES;

// A class or interface identifier: two 32-bit words. The host's classes
// have copy constructors, so its compiler returns them through a hidden
// pointer and passes them by value in the argument area; a trivially
// copyable struct of the same size travels the same way here.
struct ClassId {
    unsigned long a;
    unsigned long b;
};
struct InterfaceId {
    unsigned long a;
    unsigned long b;
};
static_assert(sizeof(ClassId) == 8 && sizeof(InterfaceId) == 8, "two words");

// The host's table object: one pointer to a block {count, nalloc, data[]}
// allocated by maxutil.dll, NULL when empty.
struct HostTabHeader {
    int count;
    int nalloc;
};
struct HostTab {
    HostTabHeader* th;

    int Count() const { return th ? th->count : 0; }
    // Unchecked, as the host's own inline code reads it.
    void* At(int i) const { return reinterpret_cast<void* const*>(th + 1)[i]; }
};
static_assert(sizeof(HostTab) == 4, "one pointer");

// The image description: 600 bytes; the plug-in reads the frame size.
struct BitmapInfo {
    unsigned char hostHead[528];
    uint16_t width;   // 528
    uint16_t height;  // 530
    unsigned char hostTail[68];
};
static_assert(sizeof(BitmapInfo) == 600, "the host's image description");
static_assert(offsetof(BitmapInfo, width) == 528 && offsetof(BitmapInfo, height) == 530,
              "where the frame size sits");

// A pixel as the storage hands it out: four floats.
struct BmmColorFl {
    float r, g, b, a;
};

// The bitmap's storage, called through slot 30 of its table:
// GetPixels(int x, int y, int pixels, BMM_Color_fl* ptr), 0 on failure.
struct HostBitmapStorage;
struct BitmapStorageSlots {
    const void* before[30];  // interface operations, destructor, levels, rows, gray, linear pixels
    int(MAX_THISCALL* getPixels)(HostBitmapStorage* self, int x, int y, int pixels, BmmColorFl* ptr);
};
static_assert(offsetof(BitmapStorageSlots, getPixels) == 30 * 4, "slot 30");
struct HostBitmapStorage {
    const BitmapStorageSlots* slots;
};

// The bitmap a device writes from; the plug-in reads its storage pointer.
struct HostBitmap {
    const void* slots;
    HostTab interfaces;
    unsigned char hostFields[20];  // flags, manager, output, filter, dither
    HostBitmapStorage* storage;    // 28
};
static_assert(offsetof(HostBitmap, storage) == 28, "where the storage pointer sits");

// An interface as BitmapIO's table holds them: slot 1 GetID (hidden result
// pointer) and slot 5 AcquireInterface are the ones its inline lookup calls.
struct HostBaseInterface;
struct BaseInterfaceSlots {
    const void* getInterface;                                                         // 0
    InterfaceId*(MAX_THISCALL* getID)(HostBaseInterface* self, InterfaceId* result);  // 1
    const void* lifetimeAndNotifications[3];                                          // 2-4
    HostBaseInterface*(MAX_THISCALL* acquireInterface)(HostBaseInterface* self);     // 5
};
static_assert(offsetof(BaseInterfaceSlots, acquireInterface) == 5 * 4, "slot 5");
struct HostBaseInterface {
    const BaseInterfaceSlots* slots;
};

// The bitmap device base (bmm.dll's BitmapIO): 640 bytes.
struct BitmapIOSlots;
struct HostBitmapIO {
    const BitmapIOSlots* slots;    // 0
    HostTab interfaces;            // 4
    unsigned char hostFields[12];  // 8: two gamma tables, gamma
    HostBitmap* map;               // 20
    HostBitmapStorage* storage;    // 24
    int openMode;                  // 28
    HostBitmapIO* prevIO;          // 32
    HostBitmapIO* nextIO;          // 36
    BitmapInfo bi;                 // 40
};
static_assert(sizeof(HostBitmapIO) == 640, "the host's device base");
static_assert(offsetof(HostBitmapIO, map) == 20 && offsetof(HostBitmapIO, openMode) == 28 &&
                  offsetof(HostBitmapIO, bi) == 40,
              "the fields the host and the device share");

// Open modes.
enum { kBitmapIONotOpen = 0, kBitmapIOOpenForOutput = 2 };

// BitmapIO's 32 slots. Arguments are 32-bit words on the stack unless
// noted; the callee pops them.
struct BitmapIOSlots {
    void*(MAX_THISCALL* getInterface)(HostBitmapIO*, InterfaceId id);                      // 0 (pops 8)
    int(MAX_THISCALL* numInterfaces)(HostBitmapIO*);                                       // 1
    void*(MAX_THISCALL* getInterfaceAt)(HostBitmapIO*, int i);                             // 2
    void*(MAX_THISCALL* scalarDeletingDestructor)(HostBitmapIO*, unsigned flags);          // 3
    int(MAX_THISCALL* extCount)(HostBitmapIO*);                                            // 4
    const char*(MAX_THISCALL* ext)(HostBitmapIO*, int n);                                  // 5
    const char*(MAX_THISCALL* longDesc)(HostBitmapIO*);                                    // 6
    const char*(MAX_THISCALL* shortDesc)(HostBitmapIO*);                                   // 7
    const char*(MAX_THISCALL* authorName)(HostBitmapIO*);                                  // 8
    const char*(MAX_THISCALL* copyrightMessage)(HostBitmapIO*);                            // 9
    unsigned(MAX_THISCALL* version)(HostBitmapIO*);                                        // 10
    int(MAX_THISCALL* capability)(HostBitmapIO*);                                          // 11
    INT_PTR(MAX_THISCALL* showAbout)(HostBitmapIO*, HWND parent);                          // 12
    BOOL(MAX_THISCALL* showImage)(HostBitmapIO*, HWND, BitmapInfo*);                       // 13
    BOOL(MAX_THISCALL* showControl)(HostBitmapIO*, HWND, DWORD flag);                      // 14
    DWORD(MAX_THISCALL* evaluateConfigure)(HostBitmapIO*);                                 // 15
    BOOL(MAX_THISCALL* loadConfigure)(HostBitmapIO*, void* data);                          // 16
    BOOL(MAX_THISCALL* saveConfigure)(HostBitmapIO*, void* data);                          // 17
    void(MAX_THISCALL* getCfgFilename)(HostBitmapIO*, char* filename);                     // 18
    BOOL(MAX_THISCALL* readCfg)(HostBitmapIO*);                                            // 19
    void(MAX_THISCALL* writeCfg)(HostBitmapIO*);                                           // 20
    BOOL(MAX_THISCALL* validatePiData)(HostBitmapIO*, BitmapInfo*);                        // 21
    DWORD(MAX_THISCALL* channelsRequired)(HostBitmapIO*);                                  // 22
    BMMRES(MAX_THISCALL* getImageInfoDlg)(HostBitmapIO*, HWND, BitmapInfo*, const char*);  // 23
    BMMRES(MAX_THISCALL* getImageInfo)(HostBitmapIO*, BitmapInfo*);                        // 24
    BMMRES(MAX_THISCALL* getImageName)(HostBitmapIO*, BitmapInfo*, char* filename);        // 25
    void*(MAX_THISCALL* load)(HostBitmapIO*, BitmapInfo*, HostBitmap*, BMMRES* status);    // 26
    BMMRES(MAX_THISCALL* openOutput)(HostBitmapIO*, BitmapInfo*, HostBitmap*);             // 27
    BMMRES(MAX_THISCALL* write)(HostBitmapIO*, int frame);                                 // 28
    int(MAX_THISCALL* close)(HostBitmapIO*, int flag);                                     // 29
    void*(MAX_THISCALL* getPaviFile)(HostBitmapIO*);                                       // 30
    void(MAX_THISCALL* evalMatch)(HostBitmapIO*, char* matchString);                       // 31
};
static_assert(sizeof(BitmapIOSlots) == 32 * 4, "32 slots");

// The class descriptor (ClassDesc): its slot table and interface table, 8 bytes.
struct ClassDescSlots;
struct HostClassDesc {
    const ClassDescSlots* slots;
    HostTab interfaces;
};
static_assert(sizeof(HostClassDesc) == 8, "the host's class descriptor");

// ClassDesc's 49 slots. A word is a 32-bit argument or result the plug-in
// never looks into (a pointer, BOOL or int of the host's).
typedef uintptr_t HostWord;
struct ClassDescSlots {
    void*(MAX_THISCALL* scalarDeletingDestructor)(HostClassDesc*, unsigned flags);          // 0
    int(MAX_THISCALL* isPublic)(HostClassDesc*);                                            // 1
    void*(MAX_THISCALL* create)(HostClassDesc*, BOOL loading);                              // 2
    int(MAX_THISCALL* beginCreate)(HostClassDesc*, HostWord iface);                         // 3
    int(MAX_THISCALL* endCreate)(HostClassDesc*, HostWord iface);                           // 4
    const char*(MAX_THISCALL* className)(HostClassDesc*);                                   // 5
    unsigned long(MAX_THISCALL* superClassID)(HostClassDesc*);                              // 6
    ClassId*(MAX_THISCALL* classID)(HostClassDesc*, ClassId* result);                       // 7
    const char*(MAX_THISCALL* category)(HostClassDesc*);                                    // 8
    BOOL(MAX_THISCALL* okToCreate)(HostClassDesc*, HostWord iface);                         // 9
    BOOL(MAX_THISCALL* hasClassParams)(HostClassDesc*);                                     // 10
    void(MAX_THISCALL* editClassParams)(HostClassDesc*, HostWord hwnd);                     // 11
    void(MAX_THISCALL* resetClassParams)(HostClassDesc*, HostWord fileReset);               // 12
    int(MAX_THISCALL* numActionTables)(HostClassDesc*);                                     // 13
    HostWord(MAX_THISCALL* getActionTable)(HostClassDesc*, HostWord i);                     // 14
    BOOL(MAX_THISCALL* isManipulator)(HostClassDesc*);                                      // 15
    BOOL(MAX_THISCALL* canManipulate)(HostClassDesc*, HostWord target);                     // 16
    BOOL(MAX_THISCALL* canManipulateNode)(HostClassDesc*, HostWord node);                   // 17
    HostWord(MAX_THISCALL* createManipulatorForNode)(HostClassDesc*, HostWord node);        // 18
    HostWord(MAX_THISCALL* createManipulator)(HostClassDesc*, HostWord target, HostWord node);  // 19
    BOOL(MAX_THISCALL* needsToSave)(HostClassDesc*);                                        // 20
    int(MAX_THISCALL* save)(HostClassDesc*, HostWord isave);                                // 21: IOResult
    int(MAX_THISCALL* load)(HostClassDesc*, HostWord iload);                                // 22: IOResult
    DWORD(MAX_THISCALL* initialRollupPageState)(HostClassDesc*);                            // 23
    HostWord(MAX_THISCALL* internalName)(HostClassDesc*);                                   // 24
    HostWord(MAX_THISCALL* hInstance)(HostClassDesc*);                                      // 25
    int(MAX_THISCALL* numParamBlockDescs)(HostClassDesc*);                                  // 26
    HostWord(MAX_THISCALL* getParamBlockDesc)(HostClassDesc*, HostWord i);                  // 27
    HostWord(MAX_THISCALL* getParamBlockDescByID)(HostClassDesc*, short id);                // 28 (one word)
    void(MAX_THISCALL* addParamBlockDesc)(HostClassDesc*, HostWord desc);                   // 29
    void(MAX_THISCALL* beginEditParams)(HostClassDesc*, HostWord, HostWord, HostWord, HostWord);  // 30
    void(MAX_THISCALL* endEditParams)(HostClassDesc*, HostWord, HostWord, HostWord, HostWord);    // 31
    void(MAX_THISCALL* invalidateUI)(HostClassDesc*, HostWord desc);                        // 32
    char*(MAX_THISCALL* getRsrcString)(HostClassDesc*, INT_PTR id);                         // 33
    void(MAX_THISCALL* makeAutoParamBlocks)(HostClassDesc*, HostWord owner);                // 34
    int(MAX_THISCALL* numParamMaps)(HostClassDesc*);                                        // 35
    HostWord(MAX_THISCALL* getParamMapForDesc)(HostClassDesc*, HostWord desc);              // 36
    HostWord(MAX_THISCALL* getParamMap)(HostClassDesc*, HostWord i);                        // 37
    void(MAX_THISCALL* setUserDlgProc)(HostClassDesc*, HostWord desc, HostWord proc);       // 38
    HostWord(MAX_THISCALL* getUserDlgProc)(HostClassDesc*, HostWord desc);                  // 39
    bool(MAX_THISCALL* drawRepresentation)(HostClassDesc*, HostWord color, HostWord hdc,
                                           HostWord rect);                                  // 40
    int(MAX_THISCALL* numInterfaces)(HostClassDesc*);                                       // 41
    void*(MAX_THISCALL* getInterfaceAt)(HostClassDesc*, int i);                             // 42
    void*(MAX_THISCALL* getInterfaceByName)(HostClassDesc*, char* name);                    // 43
    void*(MAX_THISCALL* getInterface)(HostClassDesc*, InterfaceId id);                      // 44 (pops 8)
    void(MAX_THISCALL* addInterface)(HostClassDesc*, void* fpi);                            // 45
    void(MAX_THISCALL* clearInterfaces)(HostClassDesc*);                                    // 46
    ClassId*(MAX_THISCALL* subClassID)(HostClassDesc*, ClassId* result);                    // 47
    INT_PTR(MAX_THISCALL* execute)(HostClassDesc*, int cmd, HostWord, HostWord, HostWord);  // 48
};
static_assert(sizeof(ClassDescSlots) == 49 * 4, "49 slots");

// The host's functions, imported from its libraries (no dllimport: a slot
// table then holds the import thunk, a link-time constant).
extern "C" {

// core.dll
char* MAX_THISCALL ClassDescGetRsrcString(HostClassDesc* self, INT_PTR id);
void* MAX_THISCALL ClassDescGetInterfaceByName(HostClassDesc* self, char* name);
void* MAX_THISCALL ClassDescGetInterface(HostClassDesc* self, InterfaceId id);
void MAX_THISCALL ClassDescAddInterface(HostClassDesc* self, void* fpi);
BOOL __cdecl HostCenterWindow(HWND child, HWND parent);

// maxutil.dll: frees the table block *block points to and clears it.
void __cdecl HostZfree(void** block);

// bmm.dll
HostBitmapIO* MAX_THISCALL BitmapIOConstructor(HostBitmapIO* self);
void MAX_THISCALL BitmapIODestructor(HostBitmapIO* self);
BOOL MAX_THISCALL BitmapIOShowImage(HostBitmapIO* self, HWND, BitmapInfo*);
void MAX_THISCALL BitmapIOGetCfgFilename(HostBitmapIO* self, char* filename);
BOOL MAX_THISCALL BitmapIOReadCfg(HostBitmapIO* self);
void MAX_THISCALL BitmapIOWriteCfg(HostBitmapIO* self);
BOOL MAX_THISCALL BitmapIOValidatePiData(HostBitmapIO* self, BitmapInfo*);
DWORD MAX_THISCALL BitmapIOChannelsRequired(HostBitmapIO* self);
BMMRES MAX_THISCALL BitmapIOGetImageInfoDlg(HostBitmapIO* self, HWND, BitmapInfo*, const char*);
BMMRES MAX_THISCALL BitmapIOGetImageName(HostBitmapIO* self, BitmapInfo*, char* filename);
void* MAX_THISCALL BitmapIOGetPaviFile(HostBitmapIO* self);
void MAX_THISCALL BitmapIOEvalMatch(HostBitmapIO* self, char* matchString);
BMMRES MAX_THISCALL BitmapIOProcessImageIOError(HostBitmapIO* self, BitmapInfo* bi, int errorcode);
void MAX_THISCALL BitmapInfoCopyImageInfo(BitmapInfo* self, BitmapInfo* from);
}
