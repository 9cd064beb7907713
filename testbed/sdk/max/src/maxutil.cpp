// maxutil.dll of the testbed: the host's table blocks, which only this
// library allocates and frees, with a count of live blocks and a record of
// every zfree (in a file too, when asked, so that frees at process exit can
// be seen afterwards; "zfree <pointer> <block>", eight hexadecimal digits each).
#include "tab.h"
#include "testbed_max.h"

namespace {

volatile long g_liveBlocks;
void* volatile g_lastPointer;
void* volatile g_lastBlock;
char g_logPath[260];

void AppendToLog(void** pointer, void* block)
{
    if (!g_logPath[0]) return;
    char line[64];
    const int length = _snprintf(line, sizeof line, "zfree %08lX %08lX\n",
                                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)),
                                 static_cast<unsigned long>(reinterpret_cast<uintptr_t>(block)));
    constexpr unsigned long kAppendData = 4, kOpenAlways = 4, kShareRead = 1;
    MsvcHandle file = CreateFileA(g_logPath, kAppendData, kShareRead, nullptr, kOpenAlways, 0, nullptr);
    if (file == reinterpret_cast<MsvcHandle>(-1)) return;
    unsigned long written = 0;
    WriteFile(file, line, static_cast<unsigned long>(length), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

int TBInsertAt(TabHdr** pth, int at, int num, void* el, int elsize, int extra)
{
    TabHdr* th = *pth;
    const int count = th ? th->count : 0;
    if (at < 0 || at > count || num < 0) return -1;
    if (!th || count + num > th->nalloc) {
        const int nalloc = count + num + extra;
        auto* grown = static_cast<TabHdr*>(malloc(sizeof(TabHdr) + static_cast<size_t>(nalloc) * elsize));
        if (!grown) return -1;
        if (th) memcpy(grown + 1, th + 1, static_cast<size_t>(count) * elsize);
        free(th);
        if (!th) InterlockedIncrement(&g_liveBlocks);
        grown->count = count;
        grown->nalloc = nalloc;
        th = *pth = grown;
    }
    char* data = reinterpret_cast<char*>(th + 1);
    memmove(data + static_cast<size_t>(at + num) * elsize, data + static_cast<size_t>(at) * elsize,
            static_cast<size_t>(count - at) * elsize);
    if (el) memcpy(data + static_cast<size_t>(at) * elsize, el, static_cast<size_t>(num) * elsize);
    th->count = count + num;
    return at;
}

void zfree(void** p)
{
    void* block = *p;
    g_lastPointer = p;
    g_lastBlock = block;
    if (!block) return;
    *p = nullptr;
    free(block);
    InterlockedDecrement(&g_liveBlocks);
    AppendToLog(p, block);
}

long TestbedMaxLiveBlocks(void) { return g_liveBlocks; }

void TestbedMaxLastZfree(void** pointer, void** block)
{
    if (pointer) *pointer = g_lastPointer;
    if (block) *block = g_lastBlock;
}

void TestbedMaxLogZfreeTo(const char* path)
{
    strncpy(g_logPath, path ? path : "", sizeof g_logPath - 1);
}
