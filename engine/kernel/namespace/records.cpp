// Items and records of fields and frames, and typed vectors.
#include <cstdlib>
#include <cstring>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/large_blocks.h"
#include "kernel/platform/memory_limit.h"

namespace ril {
namespace {

// The usage-101 vector of the given type at path, with index inside it.
int field_item(root_handle root, const char *path, int type, int index, name_entry **out)
{
    int t = type, usage = USAGE_FIELD;
    int r = get_entry_data(root, path, &t, &usage, nullptr, nullptr);
    if (r)
        return r;
    // The result goes unchecked because get_entry_data has just accepted the same path; the entry
    // itself is needed for its count and data.
    find_entry(root, path, out);
    if (index < 0 || index >= (*out)->count || !(*out)->data)
        return ERR_LENGTH_MISMATCH;
    return 0;
}

// Stores value as item index of the usage-101 vector of T's type.
template <typename T>
int set_number_item(root_handle root, const char *path, int type, int index, T value)
{
    // T must be the element type that goes with type, since the data is cast without a further
    // check. The two callers pair TYPE_INT with int32_t and TYPE_FLOAT with float.
    name_entry *e = nullptr;
    int r = field_item(root, path, type, index, &e);
    if (r)
        return r;
    static_cast<T *>(e->data)[index] = value;
    return 0;
}

// Covers a null member, a member without data and an index outside 0 to count - 1, so record loops
// can pass over short or missing members.
bool has_item(const name_entry *m, int i)
{
    return m && m->data && i >= 0 && i < m->count;
}

}  // namespace

int set_int_item(root_handle root, const char *path, int index, int32_t value)
{
    return set_number_item(root, path, TYPE_INT, index, value);
}

int set_float_item(root_handle root, const char *path, int index, float value)
{
    return set_number_item(root, path, TYPE_FLOAT, index, value);
}

int set_string_item(root_handle root, const char *path, int index, const char *text)
{
    name_entry *e = nullptr;
    int r = field_item(root, path, TYPE_STRING, index, &e);
    if (r)
        return r;
    // A null copy can be a valid result for a null text, so failure is reported through the flag
    // and not through the pointer.
    bool failed;
    char *copy = copy_string_or_null(text, &failed);
    if (failed)
        return ERR_NO_MEMORY;
    char **strings = static_cast<char **>(e->data);
    // Freed only after the copy succeeded: running out of memory leaves the old string in place,
    // and text may even be the string being replaced.
    free(strings[index]);
    strings[index] = copy;
    return 0;
}

// out needs room for frame->count floats. Strings, missing members and members too short for
// record i yield 0, so out[m] always lines up with member m. Ints above 2^24 may be rounded:
// 16777217 reads back as 16777216. A frame without a member array leaves out untouched and still
// returns 0.
int read_record(const name_entry *frame, int i, float *out)
{
    if (!frame || frame->type != TYPE_FRAME)
        return ERR_NOT_A_FRAME;
    name_entry *const *members = static_cast<name_entry *const *>(frame->data);
    for (int m = 0; members && m < frame->count; m++) {
        const name_entry *field = members[m];
        float value = 0.0f;
        if (has_item(field, i) && field->type == TYPE_INT)
            value = static_cast<float>(static_cast<const int32_t *>(field->data)[i]);
        else if (has_item(field, i) && field->type == TYPE_FLOAT)
            value = static_cast<const float *>(field->data)[i];
        out[m] = value;
    }
    return 0;
}

// Not the mirror of read_record: words holds raw 32-bit patterns that are copied without
// conversion, so a float member needs the bits of a float, not an integer value. A skipped member
// still uses up its position in words.
int write_record(name_entry *frame, int i, const int32_t *words)
{
    if (!frame || frame->type != TYPE_FRAME)
        return ERR_NOT_A_FRAME;
    name_entry **members = static_cast<name_entry **>(frame->data);
    for (int m = 0; members && m < frame->count; m++) {
        name_entry *field = members[m];
        // A string item is a pointer: a 32-bit word written there would corrupt it.
        if (has_item(field, i) && (field->type == TYPE_INT || field->type == TYPE_FLOAT))
            memcpy(static_cast<char *>(field->data) + static_cast<size_t>(i) * 4, &words[m], 4);
    }
    return 0;
}

// The new vector is zeroed and on command_scratch, so it is freed after the command line unless it
// is taken off the list first.
int alloc_typed_vector(int type, int count, void **out)
{
    *out = nullptr;
    size_t item;
    switch (type) {
    case TYPE_INT: item = sizeof(int32_t); break;
    case TYPE_FLOAT: item = sizeof(float); break;
    case TYPE_STRING: item = sizeof(char *); break;
    default: return ERR_UNKNOWN_TYPE;
    }
    // Tested before the size is multiplied out and anything is allocated.
    if (!request_fits(count, static_cast<double>(item)))
        return ERR_NO_MEMORY;
    // A large vector comes from the kept blocks: a field made again after
    // its frame was removed (a file loaded again) finds its pages mapped.
    const size_t size = static_cast<size_t>(count) * item;
    // A count of 0 still gets 4 bytes, so a successful call hands out a real block.
    void *block = alloc_sized_block(size ? size : 4);
    if (!block)
        return ERR_NO_MEMORY;
    // A block that could not be listed would have no owner, so it is given back here and *out
    // stays null.
    if (!scratch_list_block(&command_scratch, block)) {
        free(block);
        return ERR_NO_MEMORY;
    }
    // Reused blocks can hold old contents. Zero bytes read as 0, 0.0 or a null string, so a string
    // vector can be freed even when only partly filled.
    memset(block, 0, size ? size : 4);
    *out = block;
    return 0;
}

// Copies one record of n keys into consecutive targets beginning at *position, then moves
// *position past them: with *position 2 and n 3, targets 2 to 4 are written and it becomes 5. On
// an error *position is unchanged.
int copy_key_values(name_entry *const *keys, int n, int record, name_entry *const *targets,
                    int *position, int target_index)
{
    int first = *position;
    // Every pair is checked before anything is written, so a type or length mismatch leaves all
    // targets as they were. Only running out of memory in the second loop can leave earlier
    // targets already changed.
    for (int m = 0; m < n; m++) {
        const name_entry *key = keys[m];
        const name_entry *target = targets[first + m];
        if (!key || !target || key->type != target->type ||
            (key->type != TYPE_INT && key->type != TYPE_FLOAT && key->type != TYPE_STRING))
            return ERR_TYPE_MISMATCH;
        if (!has_item(key, record) || !has_item(target, target_index))
            return ERR_LENGTH_MISMATCH;
    }
    for (int m = 0; m < n; m++) {
        const name_entry *key = keys[m];
        name_entry *target = targets[first + m];
        if (key->type == TYPE_STRING) {
            bool failed;
            char *copy = copy_string_or_null(static_cast<char **>(key->data)[record], &failed);
            if (failed)
                return ERR_NO_MEMORY;
            char **slot = static_cast<char **>(target->data) + target_index;
            // The slot's old string is released only once its replacement exists.
            free(*slot);
            *slot = copy;
        } else {
            // Int and float items are both 4 bytes and the types were found equal above, so the
            // bits can be copied as they are.
            memcpy(static_cast<char *>(target->data) + static_cast<size_t>(target_index) * 4,
                   static_cast<const char *>(key->data) + static_cast<size_t>(record) * 4, 4);
        }
    }
    *position = first + n;
    return 0;
}

}  // namespace ril
