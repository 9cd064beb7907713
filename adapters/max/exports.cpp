// The five functions through which the host finds the plug-in's class.
#include "resource_ids.h"
#include "resource_text.h"
#include "video_out_class_desc.h"

// The version word of the host kit the plug-in is built against.
constexpr unsigned long kHostKitVersion = 0x1AF40D00;

extern "C" {

const char* __cdecl LibDescription() { return LoadResourceText(IDS_LIB_DESCRIPTION); }

int __cdecl LibNumberClasses() { return 1; }

HostClassDesc* __cdecl LibClassDesc(int i) { return i == 0 ? &g_videoOutClassDesc : nullptr; }

unsigned long __cdecl LibVersion() { return kHostKitVersion; }

int __cdecl CanAutoDefer() { return 0; }

}
