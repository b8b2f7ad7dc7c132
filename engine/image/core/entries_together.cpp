// Entries read together: look-up, kind and one shape for all.
#include "image/core/entries_together.h"

#include "data/frames/data_frame.h"
#include "kernel/matrices/matrix.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

// Checks that a group of name space entries can be read with one index before a handler touches
// their data. Both readers run the caller's kind check over the whole group first and compare
// shapes afterwards, so a wrong kind is reported ahead of a length mismatch. Comparing each entry
// with the first one present is enough, since equal shapes are transitive.
const matrix_record *matrix_of(const name_entry *entry)
{
    return entry->type == TYPE_STRUCT && entry->usage == USAGE_MATRIX ? static_cast<const matrix_record *>(entry->data)
                                                                      : nullptr;
}

// Compares every entry's shape with the first's.
int check_shapes(name_entry *const *entries, int count)
{
    const name_entry *first = nullptr;
    for (int i = 0; i < count; i++) {
        if (!entries[i])
            continue;
        if (!first)
            first = entries[i];
        else if (!same_shape(first, entries[i]))
            return ERR_LENGTH_MISMATCH;
    }
    return 0;
}

}  // namespace

bool same_shape(const name_entry *a, const name_entry *b)
{
    const matrix_record *ma = matrix_of(a), *mb = matrix_of(b);
    // Local copies of the counts let a plain entry pose as a one-dimensional matrix: a field of 12
    // items matches a matrix with dims {12}, but not a 3 x 4 one.
    const int32_t one_a = a->count, one_b = b->count;
    const int32_t na = ma ? ma->ndims : 1, nb = mb ? mb->ndims : 1;
    const int32_t *da = ma ? ma->dims : &one_a, *db = mb ? mb->dims : &one_b;
    // Runs before the loop, which reads na dimensions from both arrays; a matrix without
    // dimensions matches nothing, not even another such matrix.
    if (na != nb || (ma && !ma->dims) || (mb && !mb->dims))
        return false;
    for (int32_t k = 0; k < na; k++)
        if (da[k] != db[k])
            return false;
    return true;
}

int read_together(root_handle root, together_entry *group, int count, kind_check check)
{
    for (int i = 0; i < count; i++) {
        group[i].entry = nullptr;
        int rc = find_entry(root, group[i].path, &group[i].entry);
        if (rc != 0) {
            group[i].entry = nullptr;
            // Only a plain "not found" is excused; any other look-up code fails the group even for
            // an optional entry.
            if (group[i].optional && rc == ERR_NOT_FOUND)
                continue;
            return rc;
        }
        if (check && (rc = check(group[i].entry)) != 0)
            return rc;
    }
    const name_entry *first = nullptr;
    for (int i = 0; i < count; i++) {
        if (!group[i].entry)
            continue;
        // The reference is the first entry found, not group[0], which may be a missing optional
        // one.
        if (!first)
            first = group[i].entry;
        else if (!same_shape(first, group[i].entry))
            return ERR_LENGTH_MISMATCH;
    }
    return 0;
}

int read_frame_together(root_handle root, const char *path, kind_check check, name_entry ***members, int *count)
{
    data_frame frame;
    *members = nullptr;
    *count = 0;
    int rc = read_frame_members(root, path, USAGE_ANY, frame);
    if (rc != 0)
        return rc;
    for (int i = 0; i < frame.count(); i++)
        if (check && (rc = check(frame.fields[i])) != 0)
            return rc;
    // A frame with no members passes and yields a count of 0.
    if ((rc = check_shapes(frame.fields.data(), frame.count())) != 0)
        return rc;
    *members = frame.fields.data();
    *count = frame.count();
    return 0;
}

int int_or_float_field(const name_entry *entry)
{
    return entry->usage == USAGE_FIELD && (entry->type == TYPE_INT || entry->type == TYPE_FLOAT) ? 0 : ERR_DATA_TYPES;
}

int float_field(const name_entry *entry)
{
    return entry->usage == USAGE_FIELD && entry->type == TYPE_FLOAT ? 0 : ERR_DATA_TYPES;
}

int float_matrix_2d(const name_entry *entry)
{
    const matrix_record *m = matrix_of(entry);
    // The null test must come first, because matrix_of gives null for non-matrices as well as for
    // a matrix entry without data.
    return m && m->value_type == MATRIX_FLOAT && m->ndims == 2 && m->dims && m->layout != MATRIX_FLAT
               ? 0
               : ERR_DATA_TYPES;
}

}  // namespace ril
