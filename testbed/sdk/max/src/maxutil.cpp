// maxutil.dll of the testbed: the host's block allocator, counting live blocks.
#include <stdlib.h>

#include "max_util.h"
#include "testbed_max.h"

namespace {
LONG g_liveBlocks = 0;
}

void* zrealloc(void* block, size_t bytes)
{
    void* grown = realloc(block, bytes);
    if (grown && !block) InterlockedIncrement(&g_liveBlocks);
    return grown;
}

void zfree(void* block)
{
    if (!block) return;
    InterlockedDecrement(&g_liveBlocks);
    free(block);
}

LONG TestbedMaxLiveBlocks(void) { return g_liveBlocks; }
