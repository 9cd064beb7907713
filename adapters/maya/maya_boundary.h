// The plug-in's side of Maya's binary interface. Maya and its libraries are
// built with Microsoft's compiler; this plug-in is not, so every Maya
// function it uses is declared here under a plain name with Maya's
// convention, and imported under its decorated name through an import
// library made from this folder's .def files (foundation.def,
// open_maya.def, open_maya_render.def: "PlainName == ?Decorated@@Name").
//
// What the convention asks, and how it is written here:
// - member functions are thiscall (object in ECX, the callee pops): the
//   object is the first parameter of a thiscall function;
// - a constructor returns its object in EAX;
// - the host's classes are never made or copied by this compiler: each is a
//   plain block of the host's size, which only the host's constructor and
//   destructor touch;
// - MStatus comes back from a free function through a hidden result pointer:
//   the plug-in's entries take it as an explicit first parameter;
// - MObject is passed by value as its 8 bytes, copied by the caller into the
//   argument area, and destroyed there by the callee: the entries receive a
//   trivially copyable 8-byte struct (it stays in the caller's argument area)
//   and run Maya's destructor on it once;
// - a virtual destructor is one table slot, the scalar deleting destructor
//   (a flags word, bit 0 frees; returns the object; pops 4).
#pragma once

#include <type_traits>

#define MAYA_MEMBER __attribute__((thiscall))

// MStatus: status code, internal code, success flag.
struct MayaStatus {
    unsigned char code;
    unsigned char internal;
    bool ok;
};
static_assert(sizeof(MayaStatus) == 3, "MStatus is three bytes");

// MStatus::MStatusCode
constexpr int kMayaSuccess = 0;

// MObject: the host's object handle, received by value.
struct alignas(4) MayaObject {
    unsigned char bytes[8];
};
static_assert(sizeof(MayaObject) == 8 && std::is_trivially_copyable<MayaObject>::value,
              "MObject travels as its eight bytes");

// MFnPlugin (an MFnBase: table pointer, two pointers, a flag): made on the
// plug-in's stack by the host's constructor.
struct alignas(4) MayaPluginFunctionSet {
    unsigned char bytes[16];
};
static_assert(sizeof(MayaPluginFunctionSet) == 16, "MFnPlugin is 16 bytes");

// MRenderCallback: the slot table pointer and a data word that only Maya's
// constructor writes. A derived callback with no members of its own has
// exactly this size.
struct MayaRenderCallback {
    const void* const* slots;
    const void* internalData;
};
static_assert(sizeof(MayaRenderCallback) == 8, "MRenderCallback is eight bytes");

// The MRenderCallback slots, in Maya's order.
enum MayaRenderCallbackSlot {
    kMayaSlotDeletingDestructor = 0,
    kMayaSlotShadowCast = 1,
    kMayaSlotRender = 2,
    kMayaSlotPostProcess = 3,
    kMayaRenderCallbackSlots = 4
};

extern "C" {

// FOUNDATION.dll: MObject::~MObject()
__declspec(dllimport) void MAYA_MEMBER MayaObjectDestroy(MayaObject* self);

// OpenMaya.dll: MStatus::MStatus(MStatusCode)
__declspec(dllimport) MayaStatus* MAYA_MEMBER MayaStatusConstruct(MayaStatus* self, int code);
// OpenMaya.dll: MFnPlugin::MFnPlugin(MObject&, const char* vendor, const char*
// version, const char* requiredApiVersion, MStatus* returnStatus)
__declspec(dllimport) MayaPluginFunctionSet* MAYA_MEMBER MayaPluginFunctionSetConstruct(
    MayaPluginFunctionSet* self, MayaObject* object, const char* vendor, const char* version,
    const char* requiredApiVersion, MayaStatus* returnStatus);
// OpenMaya.dll: MFnPlugin::~MFnPlugin(), called directly on the stack object
__declspec(dllimport) void MAYA_MEMBER MayaPluginFunctionSetDestroy(MayaPluginFunctionSet* self);

// OpenMayaRender.dll: MRenderCallback::MRenderCallback() and ~MRenderCallback()
__declspec(dllimport) MayaRenderCallback* MAYA_MEMBER MayaRenderCallbackConstruct(
    MayaRenderCallback* self);
__declspec(dllimport) void MAYA_MEMBER MayaRenderCallbackDestroy(MayaRenderCallback* self);
// OpenMayaRender.dll: static void MRenderCallback::addCallback(MRenderCallback*,
// int priority) and removeCallback(MRenderCallback*), free functions (cdecl)
__declspec(dllimport) void __cdecl MayaRenderCallbackAdd(MayaRenderCallback* callback,
                                                         int priority);
__declspec(dllimport) void __cdecl MayaRenderCallbackRemove(MayaRenderCallback* callback);
// OpenMayaRender.dll: bool MRenderCallback::shadowCastCallback(const
// MRenderShadowData&), Maya's own implementation of slot 1. Declared without
// dllimport: its address is the import library's thunk, a link-time
// constant, so a slot table holding it stays static data.
bool MAYA_MEMBER MayaRenderCallbackShadowCast(MayaRenderCallback* self, const void* shadowData);

}  // extern "C"
