/*
 * Answers a heap block's usable size, which may exceed the size requested.
 */
#include "kernel/platform/block_size.h"

#include <malloc.h>

namespace ril {

size_t block_capacity(void *block)
{
    return block ? malloc_usable_size(block) : 0;
}

}  // namespace ril
