// Large blocks; see large_blocks.h.
#include "kernel/platform/large_blocks.h"

#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>

#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ril {

namespace {
constexpr size_t huge_page_bytes = size_t{2} << 20;

// The last few freed blocks, kept mapped for the next call of the same
// word: a word run again on the same input would otherwise fault its output
// in anew each time, zeroed by the kernel. The cache holds the blocks of a
// few dozen fields (the columns of a file loaded again, a transform's two
// outputs and their derived parts, its work block) and at most a fixed
// total, the two 64 MB outputs of a 4096 x 4096 transform and some room, so
// removing a large entry still gives its memory back beyond that.
constexpr int cached_blocks = 32;
constexpr size_t cached_bytes_max = size_t{160} << 20;

struct block_cache {
    std::mutex lock;
    void *blocks[cached_blocks] = {};
    size_t sizes[cached_blocks] = {};
    size_t total = 0;
};

block_cache &cache()
{
    static block_cache c;
    return c;
}

bool on_huge_page(const void *block)
{
    return reinterpret_cast<uintptr_t>(block) % huge_page_bytes == 0;
}

// A cached block of at least `bytes` and less than twice that (on a huge
// page boundary when asked), or null.
void *take_cached(size_t bytes, bool huge_page_aligned)
{
    block_cache &c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    for (int i = 0; i < cached_blocks; i++)
        if (c.blocks[i] && c.sizes[i] >= bytes && c.sizes[i] / 2 < bytes &&
            (!huge_page_aligned || on_huge_page(c.blocks[i]))) {
            void *block = c.blocks[i];
            c.total -= c.sizes[i];
            c.blocks[i] = nullptr;
            c.sizes[i] = 0;
            return block;
        }
    return nullptr;
}

// Keeps the block for reuse when it fits; answers false to have it freed.
bool keep_cached(void *block, size_t bytes)
{
    if (bytes > cached_bytes_max)
        return false;
    block_cache &c = cache();
    void *evicted[cached_blocks] = {};
    int count = 0;
    {
        std::lock_guard<std::mutex> hold(c.lock);
        // Room first: the oldest blocks go (slot 0 is the oldest).
        while (c.blocks[cached_blocks - 1] || c.total + bytes > cached_bytes_max) {
            int oldest = 0;
            while (!c.blocks[oldest])
                oldest++;
            evicted[count++] = c.blocks[oldest];
            c.total -= c.sizes[oldest];
            for (int i = oldest; i + 1 < cached_blocks; i++) {
                c.blocks[i] = c.blocks[i + 1];
                c.sizes[i] = c.sizes[i + 1];
            }
            c.blocks[cached_blocks - 1] = nullptr;
            c.sizes[cached_blocks - 1] = 0;
        }
        int free_slot = 0;
        while (c.blocks[free_slot])
            free_slot++;
        c.blocks[free_slot] = block;
        c.sizes[free_slot] = bytes;
        c.total += bytes;
    }
    for (int i = 0; i < count; i++)
        free(evicted[i]);
    return true;
}

}  // namespace

void *large_block_or_null(size_t bytes)
{
    // aligned_alloc wants a multiple of the alignment.
    const size_t rounded = (bytes + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes;
    if (rounded < bytes)
        return nullptr;
    if (void *block = take_cached(rounded, true))
        return block;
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
    if (bytes >= large_block_min_bytes)
        return large_block_or_null(bytes);
    if (bytes >= kept_block_min_bytes)
        if (void *block = take_cached(bytes, false))
            return block;
    return malloc(bytes > 0 ? bytes : 1);
}

void large_block_free(void *block)
{
    if (!block)
        return;
    const size_t bytes = malloc_usable_size(block);
    if (bytes >= kept_block_min_bytes && keep_cached(block, bytes))
        return;
    free(block);
}

void keep_freed_heap_mapped()
{
#if defined(__GLIBC__)
    // Without these the C library starts by mapping blocks from 128 KB up
    // apart and giving back more than 128 KB freed at the top; it raises
    // both only after freeing a block it mapped apart, which the kept
    // blocks rarely do.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(cached_bytes_max));
#endif
}

void release_cached_large_blocks()
{
    block_cache &c = cache();
    void *blocks[cached_blocks] = {};
    {
        std::lock_guard<std::mutex> hold(c.lock);
        for (int i = 0; i < cached_blocks; i++) {
            blocks[i] = c.blocks[i];
            c.blocks[i] = nullptr;
            c.sizes[i] = 0;
        }
        c.total = 0;
    }
    for (void *block : blocks)
        free(block);
}

}  // namespace ril
