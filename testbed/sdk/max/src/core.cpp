// core.dll of the testbed: the class descriptor's library operations and a
// CenterWindow that records what it was asked.
#include <string.h>

#include "class_desc.h"
#include "core_api.h"
#include "library_lock.h"
#include "testbed_max.h"

namespace {
int g_centerCount = 0;
HWND g_centerChild = nullptr;
HWND g_centerParent = nullptr;
}  // namespace

void* ClassDesc::GetInterface(InterfaceId id)
{
    for (int i = 0; interfaces_ && i < interfaces_->count; ++i)
        if (interfaces_->items[i]->id == id) return const_cast<HostInterface*>(interfaces_->items[i]);
    return nullptr;
}

void* ClassDesc::GetInterface(const char* name)
{
    for (int i = 0; name && interfaces_ && i < interfaces_->count; ++i)
        if (interfaces_->items[i]->name && strcmp(interfaces_->items[i]->name, name) == 0)
            return const_cast<HostInterface*>(interfaces_->items[i]);
    return nullptr;
}

void ClassDesc::AddInterface(const HostInterface* iface)
{
    if (!iface) return;
    const int count = interfaces_ ? interfaces_->count : 0;
    const size_t bytes = sizeof(Table) + sizeof(const HostInterface*) * count;
    auto* grown = static_cast<Table*>(zrealloc(interfaces_, bytes));
    if (!grown) return;
    grown->items[count] = iface;
    grown->count = count + 1;
    interfaces_ = grown;
}

// The testbed host keeps no string table of its own for plug-in classes.
const char* ClassDesc::GetRsrcString(long) { return nullptr; }

void CenterWindow(HWND child, HWND parent)
{
    EnterCriticalSection(LibraryLock());
    ++g_centerCount;
    g_centerChild = child;
    g_centerParent = parent;
    LeaveCriticalSection(LibraryLock());

    RECT inner, outer;
    if (!GetWindowRect(child, &inner)) return;
    if (!parent || !GetWindowRect(parent, &outer)) SystemParametersInfoA(SPI_GETWORKAREA, 0, &outer, 0);
    const int x = outer.left + ((outer.right - outer.left) - (inner.right - inner.left)) / 2;
    const int y = outer.top + ((outer.bottom - outer.top) - (inner.bottom - inner.top)) / 2;
    SetWindowPos(child, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TestbedMaxCenterWindowCount(void) { return g_centerCount; }

void TestbedMaxLastCenterWindow(HWND* child, HWND* parent)
{
    EnterCriticalSection(LibraryLock());
    if (child) *child = g_centerChild;
    if (parent) *parent = g_centerParent;
    LeaveCriticalSection(LibraryLock());
}

void TestbedMaxResetCore(void)
{
    EnterCriticalSection(LibraryLock());
    g_centerCount = 0;
    g_centerChild = g_centerParent = nullptr;
    LeaveCriticalSection(LibraryLock());
}
