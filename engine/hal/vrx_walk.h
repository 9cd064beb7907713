// Small helpers for the HAL's walks over device objects.
#pragma once

#include <windows.h>

#include "vrx/ivrx_enum.h"

// Releases what p holds and clears it.
template <class T>
void ReleaseAndClear(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// The next item of a walk with a reference for the caller, or NULL where the
// walk ends: Next failed, handed out no item, or fetched nothing.
template <class Item>
Item* NextItem(IVrxEnum* items)
{
    void* item = nullptr;
    ULONG fetched = 0;
    const HRESULT hr = items->Next(1, &item, &fetched);
    if (FAILED(hr) || fetched == 0) return nullptr;
    return static_cast<Item*>(item);
}
