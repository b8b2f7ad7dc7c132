// Blocks of many megabytes that a run writes once in full. On a host with
// transparent huge pages such a block is placed on 2 MB boundaries and
// advised to use them, so one page fault maps 2 MB instead of 4 KB: first
// touch of fresh memory otherwise costs more than the work done in it. The
// last freed blocks (a few dozen, at most 160 MB), and those of a few
// hundred kilobytes too, are kept for the next request of about their
// size: a word run again, its previous output removed, then writes into
// memory already mapped instead of faulting it in anew.
#pragma once

#include <stddef.h>

namespace ril {

// Blocks from this size up are worth the huge-page advice.
constexpr size_t large_block_min_bytes = size_t{4} << 20;
// Blocks from this size up are kept for reuse when freed: the C library
// maps blocks from about here up apart, or trims them off the top of its
// heap, so a block freed and asked for again would be faulted in anew.
constexpr size_t kept_block_min_bytes = size_t{128} << 10;

// Uninitialised; throws std::bad_alloc when the memory cannot be had.
void *large_block_allocate(size_t bytes);
// The same, null when the memory cannot be had.
void *large_block_or_null(size_t bytes);
// Uninitialised: a large block from large_block_min_bytes up, else a plain
// malloc block (of at least one byte), a kept one from kept_block_min_bytes
// up when there is one of about the size. Null when the memory cannot be had.
void *alloc_sized_block(size_t bytes);
// Frees a block of any of the three, or keeps one from kept_block_min_bytes
// up for reuse; null
// allowed. They all come from the C heap, so free() releases any of them too
// (without keeping it): a block handed to an owner that frees with free().
void large_block_free(void *block);
// Frees the kept blocks (the engine's reset does).
void release_cached_large_blocks();

// The C library's heap the same way, for what comes in many small blocks
// (the texts of a text field, freed one by one with their frame): freed
// memory at the heap's top is kept up to the cache's total instead of being
// given back, and blocks below 32 MB come from the heap, whose freed memory
// serves the next request. A file of texts loaded again then writes into
// pages already mapped. Set once, when the library is loaded, for the whole
// process: a host's own freed blocks stay mapped too ("Writing a host" in
// docs/ARCHITECTURE.md says so, and how to give them back).
void keep_freed_heap_mapped();

}  // namespace ril
