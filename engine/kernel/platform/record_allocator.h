// Vectors of records that a run writes in full: resizing leaves new
// elements uninitialised, and large arrays come from large blocks.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <new>
#include <utility>

#include "kernel/platform/large_blocks.h"

namespace ril {

// Allocator of the record arrays: a resize leaves new elements
// uninitialised, as every record is written afterwards, and large arrays
// come from large_block_allocate.
template <class T>
struct record_allocator {
    using value_type = T;

    record_allocator() = default;
    template <class U>
    record_allocator(const record_allocator<U> &) noexcept {}

    T *allocate(size_t n)
    {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        if (n * sizeof(T) >= large_block_min_bytes)
            return static_cast<T *>(large_block_allocate(n * sizeof(T)));
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, size_t n) noexcept
    {
        if (n * sizeof(T) >= large_block_min_bytes)
            large_block_free(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    void construct(U *p)
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <class U, class... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const record_allocator<U> &) const noexcept
    {
        return true;
    }
};

}  // namespace ril
