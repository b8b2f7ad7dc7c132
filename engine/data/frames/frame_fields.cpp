/*
 * Looks up a data frame and copies its member pointers and record count into a frame_fields, so
 * the caller's list stays usable while entries are linked in. The stricter opener builds on the
 * plain one and adds only the refusal of a frame without fields.
 */
#include "data/frames/frame_fields.h"

#include <string.h>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "kernel/namespace/scratch.h"

namespace ril {

int get_frame_fields(root_handle root, const char *path, frame_fields &out)
{
    frame_view view;
    int code = get_data_frame(root, path, view);
    if (code != 0)
        return code;
    // Reached only after a successful look-up, so on failure out keeps what it held before.
    out.fields.assign(view.fields, view.fields + view.count);
    out.records = view.records;
    return 0;
}

int get_frame_with_fields(root_handle root, const char *path, frame_fields &out)
{
    int code = get_frame_fields(root, path, out);
    if (code != 0)
        return code;
    return out.count() == 0 ? ERR_NO_FIELDS : 0;
}

char *scratch_text(const char *text, bool *failed)
{
    *failed = false;
    if (!text)
        return nullptr;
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
