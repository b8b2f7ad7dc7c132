// Heap blocks from malloc/realloc: their usable size, so growable arrays can
// keep spare capacity without a field to store it in, and the deleter that
// lets std::unique_ptr own one.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace ril {

// Bytes usable in a block from malloc/realloc; 0 for null.
size_t block_capacity(void *block);

// Frees a block from malloc/realloc when its std::unique_ptr owner goes.
struct free_deleter {
    void operator()(void *block) const { std::free(block); }
};

}  // namespace ril
