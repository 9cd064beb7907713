// core.dll of the testbed: the class descriptor's operations that the host
// library supplies (its interface table through maxutil) and a CenterWindow
// that records what it was asked.
#include "class_desc.h"
#include "core_api.h"
#include "library_lock.h"
#include "testbed_max.h"

namespace {
int g_centerCount;
HWND g_centerChild;
HWND g_centerParent;
}  // namespace

// The testbed host keeps no string table of its own for plug-in classes.
TCHAR* ClassDesc::GetRsrcString(INT_PTR) { return nullptr; }

FPInterface* ClassDesc::GetInterface(Interface_ID id)
{
    for (int i = 0; i < interfaces.Count(); i++)
        if (interfaces[i]->GetID() == id) return interfaces[i];
    return nullptr;
}

FPInterface* ClassDesc::GetInterface(TCHAR* name)
{
    for (int i = 0; name && i < interfaces.Count(); i++) {
        const TCHAR* own = interfaces[i]->TestbedName();
        if (own && strcmp(own, name) == 0) return interfaces[i];
    }
    return nullptr;
}

void ClassDesc::AddInterface(FPInterface* fpi)
{
    if (fpi) interfaces.Append(1, &fpi);
}

BOOL CenterWindow(HWND child, HWND parent)
{
    {
        MsvcLock lock(LibraryLock());
        ++g_centerCount;
        g_centerChild = child;
        g_centerParent = parent;
    }
    MsvcRect inner, outer;
    if (!GetWindowRect(child, &inner)) return FALSE;
    constexpr unsigned int kGetWorkArea = 0x30;
    if (!parent || !GetWindowRect(parent, &outer)) SystemParametersInfoA(kGetWorkArea, 0, &outer, 0);
    const long x = outer.left + ((outer.right - outer.left) - (inner.right - inner.left)) / 2;
    const long y = outer.top + ((outer.bottom - outer.top) - (inner.bottom - inner.top)) / 2;
    constexpr unsigned int kNoSizeNoZOrderNoActivate = 0x0001 | 0x0004 | 0x0010;
    return SetWindowPos(child, nullptr, x, y, 0, 0, kNoSizeNoZOrderNoActivate);
}

int TestbedMaxCenterWindowCount(void)
{
    MsvcLock lock(LibraryLock());
    return g_centerCount;
}

void TestbedMaxLastCenterWindow(void** child, void** parent)
{
    MsvcLock lock(LibraryLock());
    if (child) *child = g_centerChild;
    if (parent) *parent = g_centerParent;
}

void TestbedMaxResetCore(void)
{
    MsvcLock lock(LibraryLock());
    g_centerCount = 0;
    g_centerChild = g_centerParent = nullptr;
}
