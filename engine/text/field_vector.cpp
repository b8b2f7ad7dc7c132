/*
 * Holds one typed buffer that has a single owner at a time: the vector frees it on destruction or
 * reallocation, a move empties the source, and a successful insert hands it to the name space.
 */
#include "text/field_vector.h"

#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

field_vector::~field_vector()
{
    free_typed_vector(type_, count_, data_);
}

field_vector::field_vector(field_vector &&other) noexcept
    : type_(other.type_), count_(other.count_), data_(other.data_)
{
    other.data_ = nullptr;
    other.count_ = 0;
}

int field_vector::allocate(int count)
{
    free_typed_vector(type_, count_, data_);
    data_ = nullptr;
    count_ = 0;
    int rc = alloc_typed_vector(type_, count, &data_);
    if (rc == 0)
        count_ = count;
    return rc;
}

int field_vector::insert(root_handle root, const char *frame, const char *name)
{
    int rc = insert_field(root, frame, name, type_, USAGE_FIELD, count_, data_);
    // After a failed insert the pointer stays set, so the destructor still frees the buffer.
    if (rc == 0) {
        data_ = nullptr;
        count_ = 0;
    }
    return rc;
}

}  // namespace ril
