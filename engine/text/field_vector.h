// A vector made for a new field: allocated on the scratch list, freed with
// its strings unless the name space took it.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

class field_vector {
public:
    explicit field_vector(int type) : type_(type) {}
    ~field_vector();
    field_vector(const field_vector &) = delete;
    field_vector &operator=(const field_vector &) = delete;
    field_vector(field_vector &&other) noexcept;
    field_vector &operator=(field_vector &&) = delete;

    // count zeros (null strings). 0, -2.
    int allocate(int count);
    // Inserts the vector as a usage-101 field frame.name (frame null: at
    // name itself); on success the name space owns it. insert_field's code.
    int insert(root_handle root, const char *frame, const char *name);

    bool allocated() const { return data_ != nullptr; }
    int count() const { return count_; }
    int32_t *ints() const { return static_cast<int32_t *>(data_); }
    float *floats() const { return static_cast<float *>(data_); }
    char **strings() const { return static_cast<char **>(data_); }

private:
    int type_;
    int count_ = 0;
    void *data_ = nullptr;
};

}  // namespace ril
