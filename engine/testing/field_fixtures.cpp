/*
 * Builds fields for tests from standard vectors: the values are copied into command scratch memory
 * and inserted under the given path, and the first failing code is returned. Numbers share one
 * template, while strings need a pointer vector plus a copy of each text.
 */
#include "testing/field_fixtures.h"

#include <cstring>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// T must match type, since the bytes are copied as they are and nothing here checks the pair.
template <typename T>
int put_numbers(root_handle root, const std::string &path, const std::vector<T> &values, int type)
{
    void *data = scratch_alloc(&command_scratch, nullptr, values.size() * sizeof(T));
    if (!data)
        return ERR_NO_MEMORY;
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!values.empty())
        std::memcpy(data, values.data(), values.size() * sizeof(T));
    return insert_field(root, nullptr, path.c_str(), type, USAGE_FIELD,
                        static_cast<int>(values.size()), data);
}

}  // namespace

int put_int_field(root_handle root, const std::string &path, const std::vector<int32_t> &values)
{
    return put_numbers(root, path, values, TYPE_INT);
}

int put_float_field(root_handle root, const std::string &path, const std::vector<float> &values)
{
    return put_numbers(root, path, values, TYPE_FLOAT);
}

int put_string_field(root_handle root, const std::string &path,
                     const std::vector<std::optional<std::string>> &values)
{
    void *data = nullptr;
    int rc = alloc_typed_vector(TYPE_STRING, static_cast<int>(values.size()), &data);
    if (rc != 0)
        return rc;
    auto **texts = static_cast<char **>(data);
    for (size_t i = 0; i < values.size(); i++) {
        // A missing value keeps the entry as alloc_typed_vector left it, distinct from an empty
        // string, which gets a one-byte copy.
        if (!values[i])
            continue;
        texts[i] = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, values[i]->size() + 1));
        if (!texts[i])
            return ERR_NO_MEMORY;
        std::memcpy(texts[i], values[i]->c_str(), values[i]->size() + 1);
    }
    return insert_field(root, nullptr, path.c_str(), TYPE_STRING, USAGE_FIELD,
                        static_cast<int>(values.size()), data);
}

}  // namespace ril
