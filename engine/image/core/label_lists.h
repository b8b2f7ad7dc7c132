// Label-equivalence lists: the state of one connected-component labelling
// run. Each label object belongs to a label list of pixel nodes; merging two
// components appends one list to the other and makes every object of the
// second belong to the first.
//
// The state belongs to the labelling run that made it (a label_lists value
// on the handler's stack) and is freed with it on every path. Merges cost
// O(1) plus a near-constant look-up: a merged list is retired with a link to
// the list it joined (a union-find over lists), so no object is ever
// scanned, and node chains are joined through their tail pointers. The order
// of the live lists and of the nodes stays as if the objects were repointed.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <new>
#include <type_traits>
#include <vector>

#include "kernel/platform/large_blocks.h"

namespace ril {

struct label_node {
    int32_t x, y, level;
    label_node *next;
};

struct label_list {
    label_node *first, *last;
    label_list *previous, *next;  // the chain of live lists
    label_list *joined;           // null while live; after a merge, the list it joined
};

struct label_object {
    label_list *list;  // the list it was made with, or one it joined since: read it with label_list_of
    label_object *next;
};

// Records that never move once made. A labelling run makes one node per
// pixel or voxel: blocks double from a small first one, so a small image
// stays cheap, and the large ones come from large_block_allocate, since
// first touch of fresh memory costs more than the labelling itself.
template <class T>
class stable_pool {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    stable_pool() = default;
    stable_pool(const stable_pool &) = delete;
    stable_pool &operator=(const stable_pool &) = delete;
    ~stable_pool() { clear(); }

    T &add(const T &value)
    {
        if (used_ == capacity_)
            grow();
        T *slot = ::new (static_cast<void *>(blocks_.back().first + used_++)) T(value);
        count_++;
        return *slot;
    }
    size_t size() const { return count_; }
    void clear()
    {
        for (const auto &[block, bytes] : blocks_) {
            if (bytes >= large_block_min_bytes)
                large_block_free(block);
            else
                ::operator delete(block);
        }
        blocks_.clear();
        used_ = capacity_ = count_ = 0;
    }

private:
    static constexpr size_t first_block = 256;
    static constexpr size_t largest_block = (size_t{16} << 20) / sizeof(T);

    void grow()
    {
        const size_t n = capacity_ == 0 ? first_block : std::min(capacity_ * 2, largest_block);
        const size_t bytes = n * sizeof(T);
        blocks_.reserve(blocks_.size() + 1);  // so that a throw below leaks nothing
        void *block = bytes >= large_block_min_bytes ? large_block_allocate(bytes) : ::operator new(bytes);
        blocks_.emplace_back(static_cast<T *>(block), bytes);
        capacity_ = n;
        used_ = 0;
    }

    std::vector<std::pair<T *, size_t>> blocks_;
    size_t used_ = 0, capacity_ = 0, count_ = 0;
};

struct label_lists {
    label_list *first_list = nullptr, *last_list = nullptr;
    label_object *first_object = nullptr, *last_object = nullptr;
    // Storage of every record made since the last label_lists_free.
    stable_pool<label_node> nodes;
    stable_pool<label_list> lists;
    stable_pool<label_object> objects;
};

// Frees every node, list and object and empties both chains.
void label_lists_free(label_lists &state);

// A new object with a new list of one node (x, y, level), the list appended
// to the chain of lists and the object to the chain of objects.
label_object *label_list_new(label_lists &state, int32_t x, int32_t y, int32_t level);

// Appends a node to the end of the object's list.
void label_node_add(label_lists &state, label_object *object, int32_t x, int32_t y, int32_t level);

// Appends the nodes of other's list to object's list, takes other's list out
// of the chain, and from then on every object of it belongs to object's
// list. Objects that already share a list are left as they are.
void label_lists_merge(label_lists &state, label_object *object, label_object *other);

// The live list an object belongs to.
label_list *label_list_of(label_object *object);

}  // namespace ril
