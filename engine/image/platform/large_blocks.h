// Blocks of many megabytes that a run writes once in full. On a host with
// transparent huge pages such a block is placed on 2 MB boundaries and
// advised to use them, so one page fault maps 2 MB instead of 4 KB: first
// touch of fresh memory otherwise costs more than the work done in it.
#pragma once

#include <stddef.h>

namespace ril {

// Blocks from this size up are worth the huge-page advice.
constexpr size_t large_block_min_bytes = size_t{4} << 20;

// Uninitialised; throws std::bad_alloc when the memory cannot be had.
void *large_block_allocate(size_t bytes);
void large_block_free(void *block);

}  // namespace ril
