// Usable size of a heap block, so growable arrays can keep spare capacity
// without a field to store it in.
#pragma once

#include <cstddef>

namespace ril {

// Bytes usable in a block from malloc/realloc; 0 for null.
size_t block_capacity(void *block);

}  // namespace ril
