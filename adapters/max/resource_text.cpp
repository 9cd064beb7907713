#include "resource_text.h"

#include "watch/host_window_watch.h"

HMODULE g_resourceModule = nullptr;

// The one buffer every text goes through; the host copies what it keeps.
static char g_resourceText[256];

HMODULE ResourceModule()
{
    if (!g_resourceModule) g_resourceModule = CHostWindowWatch::ModuleHandle();
    return g_resourceModule;
}

const char* LoadResourceText(int id)
{
    HMODULE module = ResourceModule();
    if (!module) return nullptr;
    if (LoadStringA(module, id, g_resourceText, sizeof g_resourceText) == 0) return nullptr;
    return g_resourceText;
}
