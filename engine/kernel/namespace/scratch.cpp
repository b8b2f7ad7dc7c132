// The scratch list as an open-addressed hash set of block addresses, so that
// handing a large string vector to the name space releases each string in
// constant time.
#include "kernel/namespace/scratch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace ril {

scratch_list command_scratch = {nullptr, 0, 0};

namespace {

constexpr size_t initial_capacity = 64;
// A table this large is given back after a command freed its blocks, so one
// big command does not make every later one scan it.
constexpr size_t kept_capacity = 1024;

size_t home_slot(const scratch_list *list, const void *block)
{
    uint64_t key = reinterpret_cast<uintptr_t>(block) >> 4;
    key *= 0x9E3779B97F4A7C15ull;
    int bits = __builtin_ctzll(list->capacity);
    return static_cast<size_t>(key >> (64 - bits));
}

// The slot holding block, or capacity when it is not listed.
size_t find_slot(const scratch_list *list, const void *block)
{
    if (!block || list->count == 0)
        return list->capacity;
    size_t mask = list->capacity - 1;
    for (size_t i = home_slot(list, block);; i = (i + 1) & mask) {
        if (list->slots[i] == block)
            return i;
        if (!list->slots[i])
            return list->capacity;
    }
}

void place(scratch_list *list, void *block)
{
    size_t mask = list->capacity - 1;
    size_t i = home_slot(list, block);
    while (list->slots[i])
        i = (i + 1) & mask;
    list->slots[i] = block;
    list->count++;
}

bool grow(scratch_list *list)
{
    size_t capacity = list->capacity ? list->capacity * 2 : initial_capacity;
    void **slots = static_cast<void **>(calloc(capacity, sizeof(void *)));
    if (!slots)
        return false;
    void **old = list->slots;
    size_t old_capacity = list->capacity;
    list->slots = slots;
    list->capacity = capacity;
    list->count = 0;
    for (size_t i = 0; i < old_capacity; i++)
        if (old[i])
            place(list, old[i]);
    free(old);
    return true;
}

// Removes the entry at slot i, shifting later entries of its probe run back
// so that lookups never need tombstones.
void remove_slot(scratch_list *list, size_t i)
{
    size_t mask = list->capacity - 1;
    size_t j = i;
    for (;;) {
        j = (j + 1) & mask;
        if (!list->slots[j])
            break;
        size_t k = home_slot(list, list->slots[j]);
        bool stays = (i <= j) ? (i < k && k <= j) : (i < k || k <= j);
        if (!stays) {
            list->slots[i] = list->slots[j];
            i = j;
        }
    }
    list->slots[i] = nullptr;
    list->count--;
}

bool add(scratch_list *list, void *block)
{
    if ((list->count + 1) * 2 > list->capacity && !grow(list))
        return false;
    place(list, block);
    return true;
}

}  // namespace

void *scratch_alloc(scratch_list *list, void *block, size_t size)
{
    if (!list)
        return nullptr;
    if (size == 0)
        size = 4;
    if (!block) {
        void *fresh = malloc(size);
        if (!fresh)
            return nullptr;
        if (!add(list, fresh)) {
            free(fresh);
            return nullptr;
        }
        return fresh;
    }
    size_t slot = find_slot(list, block);
    if (slot == list->capacity)
        return nullptr;
    void *moved = realloc(block, size);
    if (!moved)
        return nullptr;
    if (moved != block) {
        remove_slot(list, slot);
        place(list, moved);  // a slot was just freed: no growth needed
    }
    return moved;
}

bool scratch_list_block(scratch_list *list, void *block)
{
    return list && block && add(list, block);
}

void scratch_release(scratch_list *list, void *block)
{
    if (!list)
        return;
    size_t slot = find_slot(list, block);
    if (slot != list->capacity)
        remove_slot(list, slot);
}

void scratch_free_all(scratch_list *list, void *block)
{
    if (!list)
        return;
    if (block) {
        size_t slot = find_slot(list, block);
        if (slot != list->capacity) {
            remove_slot(list, slot);
            free(block);
        }
        return;
    }
    if (list->count) {
        for (size_t i = 0; i < list->capacity; i++) {
            if (list->slots[i]) {
                free(list->slots[i]);
                list->slots[i] = nullptr;
            }
        }
        list->count = 0;
    }
    if (list->capacity > kept_capacity) {
        free(list->slots);
        list->slots = nullptr;
        list->capacity = 0;
    }
}

size_t scratch_count(const scratch_list *list)
{
    return list ? list->count : 0;
}

}  // namespace ril
