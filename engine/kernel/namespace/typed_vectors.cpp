/*
 * Builds, copies, measures and releases arrays of 4-byte numbers or of C strings. The builders
 * clear the out pointer first and set it only once the vector is complete, so a failure leaves
 * null there beside the error code. A copy that fails halfway is undone through free_typed_vector
 * before the error is returned.
 */
#include "kernel/namespace/typed_vectors.h"

#include <cstdlib>
#include <cstring>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/platform/large_blocks.h"
#include "kernel/platform/memory_limit.h"
#include "ril.h"

namespace ril {

bool is_int_float_or_string(int type)
{
    return type == TYPE_INT || type == TYPE_FLOAT || type == TYPE_STRING;
}

void free_typed_vector(int type, int count, void *data)
{
    if (!data)
        return;
    // The strings go first, since their pointers are stored in the block released below. count
    // must cover the whole vector, or the remaining strings leak.
    if (type == TYPE_STRING) {
        char **texts = static_cast<char **>(data);
        for (int i = 0; i < count; i++)
            std::free(texts[i]);
    }
    scratch_free_all(&command_scratch, data);
}

int alloc_unset_vector(int type, long count, void **out)
{
    *out = nullptr;
    if (type != TYPE_INT && type != TYPE_FLOAT)
        return ERR_UNKNOWN_TYPE;
    // A count of 0 or less still gets a one-item block, so success here means a non-null pointer,
    // unlike in copy_typed_vector.
    if (count < 1)
        count = 1;
    if (!request_fits(static_cast<double>(count), 4))
        return ERR_NO_MEMORY;
    void *block = alloc_sized_block(static_cast<std::size_t>(count) * 4);
    if (!block)
        return ERR_NO_MEMORY;
    // Until the list accepts the block nothing else owns it, so a failed listing must free it
    // directly.
    if (!scratch_list_block(&command_scratch, block)) {
        std::free(block);
        return ERR_NO_MEMORY;
    }
    *out = block;
    return 0;
}

char *copy_string_or_null(const char *text, bool *failed)
{
    *failed = false;
    if (!text)
        return nullptr;
    char *copy = strdup(text);
    *failed = copy == nullptr;
    return copy;
}

int copy_typed_vector(int type, int count, const void *data, void **out)
{
    *out = nullptr;
    if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING)
        return ERR_NOT_BASIC_TYPE;
    if (count <= 0)
        return 0;
    void *copy = nullptr;
    int rc = alloc_typed_vector(type, count, &copy);
    if (rc != 0)
        return rc;
    if (type != TYPE_STRING) {
        std::memcpy(copy, data, static_cast<std::size_t>(count) * 4);
    } else {
        char *const *from = static_cast<char *const *>(data);
        char **to = static_cast<char **>(copy);
        for (int i = 0; i < count; i++) {
            // A skipped entry is not written, so this relies on alloc_typed_vector handing out
            // string entries that are already null.
            if (!from[i])
                continue;
            to[i] = copy_text(from[i], std::strlen(from[i]));
            if (!to[i]) {
                // Runs over all count entries, the unreached ones too; those must still be null,
                // which free ignores.
                free_typed_vector(type, count, copy);
                return ERR_NO_MEMORY;
            }
        }
    }
    *out = copy;
    return 0;
}

int make_string_vector(const std::vector<std::string> &texts, char ***out)
{
    *out = nullptr;
    int count = static_cast<int>(texts.size());
    // No texts is a success with a null vector.
    if (count == 0)
        return 0;
    void *block = nullptr;
    int rc = alloc_typed_vector(TYPE_STRING, count, &block);
    if (rc != 0)
        return rc;
    char **to = static_cast<char **>(block);
    for (int i = 0; i < count; i++) {
        to[i] = copy_text(texts[i].data(), texts[i].size());
        if (!to[i]) {
            free_typed_vector(TYPE_STRING, count, block);
            return ERR_NO_MEMORY;
        }
    }
    *out = to;
    return 0;
}

double vector_bytes(int type, int count, const void *data)
{
    // For the two strings "ab" and null this gives 8 + 3 = 11.
    double bytes = 4.0 * count;
    if (type == TYPE_STRING && data) {
        char *const *texts = static_cast<char *const *>(data);
        for (int i = 0; i < count; i++)
            if (texts[i])
                bytes += static_cast<double>(std::strlen(texts[i]) + 1);
    }
    return bytes;
}

}  // namespace ril
