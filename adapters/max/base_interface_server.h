// What 3ds max's headers define for the first three operations of every
// BitmapIO (BaseInterfaceServer's interface lookup in the table at +4):
// every device carries these bodies itself.
#pragma once

#include "max_boundary.h"

// The first entry whose GetID equals id, acquired; NULL when none does.
void* MAX_THISCALL BaseInterfaceServerGetInterface(HostBitmapIO* self, InterfaceId id);  // 0
int MAX_THISCALL BaseInterfaceServerNumInterfaces(HostBitmapIO* self);                   // 1
// Entry i, unchecked.
void* MAX_THISCALL BaseInterfaceServerGetInterfaceAt(HostBitmapIO* self, int i);         // 2
