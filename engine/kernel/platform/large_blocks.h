// Blocks of many megabytes that a run writes once in full. On a host with
// transparent huge pages such a block is placed on 2 MB boundaries and
// advised to use them, so one page fault maps 2 MB instead of 4 KB: first
// touch of fresh memory otherwise costs more than the work done in it. The
// last few freed blocks (at most 64 MB) are kept for the next request of
// about their size: a word run again, its previous output removed, then
// writes into memory already mapped instead of faulting it in anew.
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
// Frees a block of any of the three, or keeps a large one for reuse; null
// allowed. They all come from the C heap, so free() releases any of them too
// (without keeping it): a block handed to an owner that frees with free().
void large_block_free(void *block);
// Frees the kept blocks (the engine's reset does).
void release_cached_large_blocks();

}  // namespace ril
