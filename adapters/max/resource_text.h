// The plug-in's resource texts and the module they come from.
#pragma once

#include <windows.h>

// The module that resource texts and the About box are loaded from: NULL
// until first needed, then the library's own module handle for good.
extern HMODULE g_resourceModule;

// Sets g_resourceModule from the library's module handle when it is still
// NULL; returns it (NULL when the library's handle is not known yet).
HMODULE ResourceModule();

// String `id` of the plug-in's string table, or NULL when it cannot be
// loaded. Every call overwrites one shared buffer of 256 characters, so a
// text returned earlier changes to the latest one.
const char* LoadResourceText(int id);
