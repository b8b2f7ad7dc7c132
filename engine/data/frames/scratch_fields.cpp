// Fields made from vectors on the command scratch list.
#include "data/frames/scratch_fields.h"

#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"

namespace ril {

int insert_scratch_field(root_handle root, const char *frame, const char *name, int type, int count, void *data)
{
    const int code = insert_field(root, frame, name, type, USAGE_FIELD, count, data);
    if (code != 0)
        scratch_free_all(&command_scratch, data);
    return code;
}

}  // namespace ril
