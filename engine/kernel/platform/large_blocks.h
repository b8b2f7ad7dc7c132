// Blocks of many megabytes that a run writes once in full. On a host with
// transparent huge pages such a block is placed on 2 MB boundaries and
// advised to use them, so one page fault maps 2 MB instead of 4 KB: first
// touch of fresh memory otherwise costs more than the work done in it, and
// a word that runs again gets fresh memory each time once the previous
// output is freed and the heap trimmed.
#pragma once

#include <stddef.h>

namespace ril {

// Blocks from this size up are worth the huge-page advice.
constexpr size_t large_block_min_bytes = size_t{4} << 20;

// Uninitialised; throws std::bad_alloc when the memory cannot be had.
void *large_block_allocate(size_t bytes);
// The same, null when the memory cannot be had.
void *large_block_or_null(size_t bytes);
// Uninitialised: a large block from large_block_min_bytes up, else a plain
// malloc block (of at least one byte). Null when the memory cannot be had.
void *alloc_sized_block(size_t bytes);
// Frees a block of any of the three (they all come from the C heap); null
// allowed.
void large_block_free(void *block);

}  // namespace ril
