// Calls an interface operation by its slot number, as the plug-ins do, so a
// test sees whether each declaration sits at the slot the contract gives.
#pragma once

#include <windows.h>

template <class R, class... A>
R CallSlot(void* object, int slot, A... args)
{
    using Fn = R(STDMETHODCALLTYPE*)(void*, A...);
    void** vtable = *static_cast<void***>(object);
    return reinterpret_cast<Fn>(vtable[slot])(object, args...);
}
