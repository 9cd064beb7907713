/*
 * Gives the device's interface lookup over its own table: a linear search by identifier, the
 * count, and indexed access.
 */
#include "base_interface_server.h"

void* MAX_THISCALL BaseInterfaceServerGetInterface(HostBitmapIO* self, InterfaceId id)
{
    // The count is read again on every pass, as the host's loop does.
    for (int i = 0; i < self->interfaces.Count(); ++i) {
        auto* entry = static_cast<HostBaseInterface*>(self->interfaces.At(i));
        InterfaceId own;
        // GetID writes through the hidden result pointer, so own is filled by the call rather than
        // returned.
        entry->slots->getID(entry, &own);
        if (own.a == id.a && own.b == id.b) return entry->slots->acquireInterface(entry);
    }
    return nullptr;
}

int MAX_THISCALL BaseInterfaceServerNumInterfaces(HostBitmapIO* self) { return self->interfaces.Count(); }

void* MAX_THISCALL BaseInterfaceServerGetInterfaceAt(HostBitmapIO* self, int i) { return self->interfaces.At(i); }
