// The scratch list: blocks a command allocates for new data. The executor
// frees whatever is still listed after every command line; handing data to
// the name space takes its blocks off the list.
#pragma once

#include <cstddef>

namespace ril {

// An open-addressed set of listed blocks (release is O(1)). Zero-initialised.
struct scratch_list {
    void **slots;     // capacity slots, null = free
    size_t capacity;  // 0 or a power of two
    size_t count;     // listed blocks
};

// The engine-wide list.
extern scratch_list command_scratch;

// block null: a new listed block of size bytes (0 taken as 4). Otherwise
// grows the listed block to size bytes. Null when memory runs out (a new
// block is then freed; a grown one stays as it was) or when the block is not
// on the list.
void *scratch_alloc(scratch_list *list, void *block, size_t size);
// Lists a block allocated elsewhere (malloc, alloc_sized_block), which
// scratch_free_all then frees with free(). False when the list cannot grow.
bool scratch_list_block(scratch_list *list, void *block);
// Takes a block off the list without freeing it; a block not listed is left alone.
void scratch_release(scratch_list *list, void *block);
// block null: frees every listed block. Otherwise frees that listed block only.
void scratch_free_all(scratch_list *list, void *block);
// Number of listed blocks.
size_t scratch_count(const scratch_list *list);

}  // namespace ril
