// The host's block allocator (maxutil.dll). Blocks that the host hands to a
// plug-in, such as a class descriptor's interface table, are freed with zfree.
#pragma once

#include <stddef.h>

#include "max_api.h"

extern "C" {
MAX_UTIL_API void* zrealloc(void* block, size_t bytes);
MAX_UTIL_API void zfree(void* block);
}
