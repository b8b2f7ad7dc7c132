// Vector helpers of the class-data words.
#include "data/frames/class_access.h"

#include <stdlib.h>
#include <string.h>

#include "data/frames/class_ops.h"
#include "data/frames/scratch_fields.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

int scratch_ints(const int32_t *values, int count, int32_t **out)
{
    *out = nullptr;
    // An empty vector is a success with a null block, so callers must go by the return code and
    // not by the pointer.
    if (count <= 0)
        return 0;
    void *block = scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * sizeof(int32_t));
    if (!block)
        return ERR_NO_MEMORY;
    memcpy(block, values, static_cast<size_t>(count) * sizeof(int32_t));
    *out = static_cast<int32_t *>(block);
    return 0;
}

// The record numbers index the field unchecked, so the caller must keep them within its length.
// Numbers may repeat or come in any order, and the result follows the order of the list.
int gather_records(const name_entry *field, const std::vector<int32_t> &records, void **out)
{
    *out = nullptr;
    int count = static_cast<int>(records.size());
    if (!is_int_float_or_string(field->type))
        return ERR_NOT_BASIC_TYPE;
    if (count == 0)
        return 0;
    // Every item is written below: no need to clear the block first.
    size_t item = field->type == TYPE_STRING ? sizeof(char *) : sizeof(int32_t);
    void *block = scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * item);
    if (!block)
        return ERR_NO_MEMORY;
    const int32_t *record = records.data();
    if (field->type == TYPE_STRING) {
        char *const *from = static_cast<char *const *>(field->data);
        char **to = static_cast<char **>(block);
        for (int k = 0; k < count; k++) {
            bool failed = false;
            // Strings are copied one by one, so the new vector does not share its texts with the
            // source field.
            to[k] = scratch_text(from[record[k]], &failed);
            if (failed)
                return ERR_NO_MEMORY;
        }
    } else {
        // Ints and floats are both 32-bit words.
        const int32_t *from = static_cast<const int32_t *>(field->data);
        int32_t *to = static_cast<int32_t *>(block);
        for (int k = 0; k < count; k++)
            to[k] = from[record[k]];
    }
    *out = block;
    return 0;
}

int copy_records_to_frame(root_handle root, const data_frame &source, const char *target,
                          const std::vector<int32_t> &records)
{
    int code = create_data_frame(root, target);
    if (code < 0)
        return code;
    int count = static_cast<int>(records.size());
    for (const name_entry *field : source.fields) {
        // A copy that is not inserted stays on the scratch list, freed with it.
        void *copy = nullptr;
        code = gather_records(field, records, &copy);
        if (code == 0)
            code = insert_field(root, target, field->name, field->type, field->usage, count, copy);
        // Stops at the first failing field. The target frame then remains with the fields inserted
        // before it.
        if (code < 0)
            return code;
    }
    return 0;
}

int insert_class_copy(root_handle root, const char *cldata, const char *name,
                      const int32_t *values, int count)
{
    int32_t *copy = nullptr;
    int code = scratch_ints(values, count, &copy);
    if (code != 0)
        return code;
    code = insert_class(root, cldata, name, count, copy);
    // A failed insertion leaves the copy with this function, so it is released here. After a
    // success it belongs to the class data and must not be freed.
    if (code != 0)
        scratch_free_all(&command_scratch, copy);
    return code;
}

void free_result_vector(int type, int count, void *data)
{
    if (!data)
        return;
    // The texts have to go before the array that holds their pointers. Both are released with
    // free, so the vector must come from malloc and no longer be on a scratch list.
    if (type == TYPE_STRING) {
        char **texts = static_cast<char **>(data);
        for (int i = 0; i < count; i++)
            free(texts[i]);
    }
    free(data);
}

std::string member_path(const char *frame, const char *member)
{
    // A null part reads as empty but the dot stays: a null frame with member "x" gives ".x".
    std::string path = frame ? frame : "";
    path += '.';
    path += member ? member : "";
    return path;
}

// ---- int_slot_table --------------------------------------------------------

namespace {

inline size_t hash_key(int32_t key)
{
    // The key goes through uint32_t so that a negative one is not sign-extended. The shift brings
    // higher bits of the product down to where position applies its mask.
    uint64_t h = static_cast<uint32_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 29);
}

}  // namespace

int_slot_table::int_slot_table(size_t expected_keys)
{
    size_t capacity = 16;
    // Doubling from 16 keeps the capacity a power of two, as the mask requires, with at least half
    // the cells free: 20 expected keys give 64 cells. A slot of -1 marks a free cell.
    while (capacity < expected_keys * 2)
        capacity *= 2;
    cells_.assign(capacity, cell{0, -1});
    mask_ = capacity - 1;
}

size_t int_slot_table::position(int32_t key) const
{
    size_t p = hash_key(key) & mask_;
    // Linear probing ends at the key's own cell or at the first free one. It cannot run forever
    // because insert keeps at least half the cells free.
    while (cells_[p].slot >= 0 && cells_[p].key != key)
        p = (p + 1) & mask_;
    return p;
}

int32_t int_slot_table::insert(int32_t key)
{
    size_t p = position(key);
    if (cells_[p].slot >= 0)
        return cells_[p].slot;
    // With 16 cells the eighth key still fits (8 * 2 = 16), while the ninth doubles the table
    // first. Growing moves the cells, so the position has to be looked up again.
    if (static_cast<size_t>(used_ + 1) * 2 > cells_.size()) {
        grow();
        p = position(key);
    }
    cells_[p] = cell{key, used_};
    return used_++;
}

int32_t int_slot_table::find(int32_t key) const
{
    // An unknown key leads to a free cell, whose slot is -1, so that is the answer for "not
    // found".
    return cells_[position(key)].slot;
}

void int_slot_table::grow()
{
    std::vector<cell> old;
    old.swap(cells_);
    cells_.assign(old.size() * 2, cell{0, -1});
    // The mask must match the new size before position is called below. Cells move but keep their
    // slot numbers, so numbers already handed out stay valid.
    mask_ = cells_.size() - 1;
    for (const cell &c : old) {
        if (c.slot >= 0)
            cells_[position(c.key)] = c;
    }
}

}  // namespace ril
