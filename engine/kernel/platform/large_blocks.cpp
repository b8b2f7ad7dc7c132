// Large blocks; see large_blocks.h.
#include "kernel/platform/large_blocks.h"

#include <stdlib.h>

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ril {

namespace {
constexpr size_t huge_page_bytes = size_t{2} << 20;
}

void *large_block_or_null(size_t bytes)
{
    // aligned_alloc wants a multiple of the alignment.
    const size_t rounded = (bytes + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes;
    if (rounded < bytes)
        return nullptr;
    void *block = aligned_alloc(huge_page_bytes, rounded);
    if (!block)
        return nullptr;
#if defined(MADV_HUGEPAGE)
    madvise(block, rounded, MADV_HUGEPAGE);  // advice only: failure changes nothing
#endif
    return block;
}

void *large_block_allocate(size_t bytes)
{
    void *block = large_block_or_null(bytes);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void *alloc_sized_block(size_t bytes)
{
    return bytes >= large_block_min_bytes ? large_block_or_null(bytes) : malloc(bytes > 0 ? bytes : 1);
}

void large_block_free(void *block)
{
    free(block);
}

}  // namespace ril
