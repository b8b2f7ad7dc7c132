/*
 * Gives a host access to the vectors and frames of a name space by path, and answers with codes.
 * Reads and writes find the entry through a type and a usage filter, check the index against the
 * count that was found, and then work on the stored data itself, so pointers handed out are
 * borrowed. Insertions first build a separate vector from the host's values and then offer it to
 * insert_field: once that succeeds the name space owns the vector, and until then a failure has to
 * release it here.
 */
#include "kernel/host/host_items.h"

#include <cstdlib>
#include <cstring>

#include "kernel/interpreter/error_table.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// Past-the-end answers differ by export; hosts rely on each of them.
constexpr int fname_outside = ERR_NOT_FOUND;           // -104
constexpr int get_outside = ERR_ENTRY_NOT_FOUND;       // -106
// This one is positive, unlike the other three, so a host has to test for nonzero and not for
// negative codes.
constexpr int pointer_outside = 1;                     // RIL_get_string, RIL_get_field_ptr
constexpr int set_outside = ERR_INDEX_OVERFLOW;        // -1200

bool outside(int index, int count)
{
    // With a count of 3 the indexes 0 to 2 pass; an empty vector refuses every index.
    return index < 0 || index >= count;
}

// The vector at path through a type filter and a usage filter.
int find_vector(root_handle root, const char *path, int type, int usage, int *count, void **data)
{
    // The lookup takes its filters and returns what it found through the same pointers. Callers of
    // this helper need only the data and the count, so the found type and usage are dropped.
    int found_type = type, found_usage = usage;
    return get_entry_data(root, path, &found_type, &found_usage, count, data);
}

// Hands a vector on the scratch list to the name space, or frees it.
int insert_vector(root_handle root, const char *frame_path, const char *name, int type, int count,
                  void *data)
{
    // The entry is stored as a field, which is the usage the host_set_ functions ask for, so a
    // host can write to it later.
    int rc = insert_field(root, frame_path, name, type, USAGE_FIELD, count, data);
    if (rc != 0)
        scratch_free_all(&command_scratch, data);
    return rc;
}

void *new_scratch_vector(int count, size_t item_size)
{
    // The count is widened before the multiplication, which would overflow an int for large
    // vectors. A negative count would turn into a huge size, so callers refuse it first.
    return scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(count) * item_size);
}

// Inserts a copy of the host's int or float values as a field.
template <typename T>
int insert_number_copy(root_handle root, const char *frame_path, const char *name, int type,
                       int count, const T *values)
{
    if (count < 0)
        return ERR_LENGTH_MISMATCH;
    // Null values with a count of 0 are accepted and make an empty field.
    if (count > 0 && !values)
        return ERR_BAD_PARAMETERS;
    void *data = new_scratch_vector(count, sizeof(T));
    if (!data)
        return ERR_NO_MEMORY;
    // memcpy must not be given a null pointer even for zero bytes, and the values may be null when
    // the count is 0.
    if (count > 0)
        std::memcpy(data, values, static_cast<size_t>(count) * sizeof(T));
    return insert_vector(root, frame_path, name, type, count, data);
}

}  // namespace

int host_get_nfields(root_handle root, const char *frame_path, int *count)
{
    int usage = USAGE_ANY;
    // Without a place for the members only their number is asked for.
    return get_frame_items(root, frame_path, &usage, count, nullptr);
}

int host_get_fname(root_handle root, const char *frame_path, int index, char *out)
{
    int usage = USAGE_ANY, count = 0;
    name_entry **members = nullptr;
    int rc = get_frame_items(root, frame_path, &usage, &count, &members);
    if (rc != 0)
        return rc;
    // The check has to come before the member is read. The host's buffer is left untouched on this
    // path.
    if (outside(index, count))
        return fname_outside;
    const char *name = members[index]->name;
    // A member without a name gives an empty text, so the host always finds a terminated string
    // after success.
    bounded_copy(out, name ? name : "", host_text_limit);
    return 0;
}

int host_get_ftype(root_handle root, const char *path, int type_filter, int usage_filter, int *type)
{
    int found_type = type_filter, found_usage = usage_filter;
    int rc = get_entry_data(root, path, &found_type, &found_usage, nullptr, nullptr);
    // The type is written even when the lookup failed, and may then be no more than the filter;
    // only the return code tells whether it means something.
    if (type)
        *type = found_type;
    return rc;
}

int host_get_flength(root_handle root, const char *path, int *count)
{
    return find_vector(root, path, TYPE_ANY, USAGE_ANY, count, nullptr);
}

int host_get_int(root_handle root, const char *path, int index, int *value)
{
    int count = 0;
    void *data = nullptr;
    int rc = find_vector(root, path, TYPE_INT, USAGE_ANY, &count, &data);
    if (rc != 0)
        return rc;
    if (outside(index, count))
        return get_outside;
    // A null value pointer is allowed and turns the call into a test of whether the item exists.
    if (value)
        std::memcpy(value, static_cast<const int32_t *>(data) + index, sizeof(int32_t));
    return 0;
}

int host_get_float(root_handle root, const char *path, int index, float *value)
{
    int count = 0;
    void *data = nullptr;
    int rc = find_vector(root, path, TYPE_FLOAT, USAGE_ANY, &count, &data);
    if (rc != 0)
        return rc;
    if (outside(index, count))
        return get_outside;
    if (value)
        *value = static_cast<const float *>(data)[index];
    return 0;
}

int host_get_string(root_handle root, const char *path, int index, char **text)
{
    int count = 0;
    void *data = nullptr;
    int rc = find_vector(root, path, TYPE_STRING, USAGE_ANY, &count, &data);
    if (rc != 0)
        return rc;
    if (outside(index, count))
        return pointer_outside;
    // The stored pointer goes out as it is and may be null for an item without text;
    // host_copy_string turns that case into an empty string.
    if (text)
        *text = static_cast<char **>(data)[index];
    return 0;
}

int host_copy_string(root_handle root, const char *path, int index, char *out)
{
    char *text = nullptr;
    int rc = host_get_string(root, path, index, &text);
    // An index outside the vector arrives here as 1 and is passed on, with the buffer untouched.
    if (rc != 0)
        return rc;
    bounded_copy(out, text ? text : "", host_text_limit);
    return 0;
}

int host_get_field_ptr(root_handle root, const char *frame_path, int index, void **data, int *count)
{
    int usage = USAGE_ANY, members_count = 0;
    name_entry **members = nullptr;
    int rc = get_frame_items(root, frame_path, &usage, &members_count, &members);
    if (rc != 0)
        return rc;
    // The position counts the members of the frame, not the items of one vector.
    if (outside(index, members_count))
        return pointer_outside;
    // Neither output tells the type of the data; a host that does not know it can ask
    // host_get_ftype.
    if (data)
        *data = members[index]->data;
    if (count)
        *count = members[index]->count;
    return 0;
}

int host_set_int(root_handle root, const char *path, int index, int value)
{
    int count = 0;
    void *data = nullptr;
    // Writing asks for USAGE_FIELD where reading takes any usage, so an int vector that can be
    // read may still be refused here.
    int rc = find_vector(root, path, TYPE_INT, USAGE_FIELD, &count, &data);
    if (rc != 0)
        return rc;
    if (outside(index, count))
        return set_outside;
    std::memcpy(static_cast<int32_t *>(data) + index, &value, sizeof(int32_t));
    return 0;
}

int host_set_float(root_handle root, const char *path, int index, float value)
{
    int count = 0;
    void *data = nullptr;
    int rc = find_vector(root, path, TYPE_FLOAT, USAGE_FIELD, &count, &data);
    if (rc != 0)
        return rc;
    if (outside(index, count))
        return set_outside;
    static_cast<float *>(data)[index] = value;
    return 0;
}

int host_set_string(root_handle root, const char *path, int index, const char *text)
{
    int count = 0;
    void *data = nullptr;
    int rc = find_vector(root, path, TYPE_STRING, USAGE_FIELD, &count, &data);
    if (rc != 0)
        return rc;
    if (outside(index, count))
        return set_outside;
    bool failed = false;
    // The copy is made before the old string is freed. A failed copy therefore leaves the item as
    // it was, and the text may even be the stored string itself. The flag is needed because a null
    // result is also the proper copy of a null text.
    char *copy = copy_string_or_null(text, &failed);
    if (failed)
        return ERR_NO_MEMORY;
    char **strings = static_cast<char **>(data);
    std::free(strings[index]);
    strings[index] = copy;
    return 0;
}

int host_create_frame(root_handle root, const char *path)
{
    return create_data_frame(root, path);
}

int host_create_vector(root_handle root, const char *frame_path, const char *name, int type, int count)
{
    // The count is checked before the allocation, so a refused call leaves nothing to release.
    if (count < 0)
        return ERR_LENGTH_MISMATCH;
    void *data = nullptr;
    int rc = alloc_typed_vector(type, count, &data);
    if (rc != 0)
        return rc;
    return insert_vector(root, frame_path, name, type, count, data);
}

int host_insert_ints(root_handle root, const char *frame_path, const char *name, int count,
                     const int *values)
{
    return insert_number_copy(root, frame_path, name, TYPE_INT, count, values);
}

int host_insert_floats(root_handle root, const char *frame_path, const char *name, int count,
                       const float *values)
{
    return insert_number_copy(root, frame_path, name, TYPE_FLOAT, count, values);
}

int host_insert_strings(root_handle root, const char *frame_path, const char *name, int count,
                        char *const *texts)
{
    if (count < 0)
        return ERR_LENGTH_MISMATCH;
    // Only the array is checked. Single null texts are allowed and become null items.
    if (count > 0 && !texts)
        return ERR_BAD_PARAMETERS;
    void *data = nullptr;
    int rc = alloc_typed_vector(TYPE_STRING, count, &data);
    if (rc != 0)
        return rc;
    // The copies stay off the scratch list: on any failure they are freed
    // here with the vector, on success the field owns them.
    char **strings = static_cast<char **>(data);
    for (int i = 0; i < count; i++) {
        bool failed = false;
        strings[i] = copy_string_or_null(texts[i], &failed);
        if (failed) {
            // Only the strings before i exist: if the copy fails at i = 2, strings 0 and 1 are
            // freed together with the vector.
            free_typed_vector(TYPE_STRING, i, data);
            return ERR_NO_MEMORY;
        }
    }
    rc = insert_field(root, frame_path, name, TYPE_STRING, USAGE_FIELD, count, data);
    // By now every item has been filled, so the full count is released.
    if (rc != 0)
        free_typed_vector(TYPE_STRING, count, data);
    return rc;
}

int host_allocmem(void **block, int size)
{
    if (!block)
        return ERR_BAD_PARAMETERS;
    if (size < 0)
        return ERR_LENGTH_MISMATCH;
    *block = nullptr;
    // Success with a null block, so a host that may ask for 0 bytes must judge by the return code
    // and not by the pointer.
    if (size == 0)
        return 0;
    *block = std::malloc(static_cast<size_t>(size));
    return *block ? 0 : ERR_NO_MEMORY;
}

}  // namespace ril
