// Fields made from vectors on the command scratch list.
#include "data/frames/scratch_fields.h"

#include <string.h>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"

namespace ril {

int insert_scratch_field(root_handle root, const char *frame, const char *name, int type, int count, void *data)
{
    const int code = insert_field(root, frame, name, type, USAGE_FIELD, count, data);
    // Either way the caller gives up data: the name space has it after success, and it is freed
    // here after a failure.
    if (code != 0)
        scratch_free_all(&command_scratch, data);
    return code;
}

char *scratch_text(const char *text, bool *failed)
{
    *failed = false;
    if (!text)
        return nullptr;
    // The extra byte is for the terminating null, which memcpy then copies along with the text.
    size_t length = strlen(text) + 1;
    char *copy = static_cast<char *>(scratch_alloc(&command_scratch, nullptr, length));
    if (!copy) {
        *failed = true;
        return nullptr;
    }
    memcpy(copy, text, length);
    return copy;
}

}  // namespace ril
