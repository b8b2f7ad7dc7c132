// noise: a float copy of a data frame with normal noise added, scaled per
// field by the field's variance.
#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/statistics/field_stats.h"
#include "data/preprocessing/preprocessing.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/numbers/random.h"

namespace ril {

// Adds normally distributed noise to the int and float fields of a frame and stores the results as
// float fields of a new frame. All field types are checked before the first field is written;
// after that each field goes through variance, scale, scratch vector and insertion in turn. A
// failure in that second loop returns at once and leaves the fields already inserted in the
// target. cmd_noise passes the command's options on.
int add_normal_noise(root_handle root, const char *source, const char *target, float percent)
{
    data_frame frame;
    int code = open_data_frame(root, source, frame_has_fields | frame_covers, frame);
    if (code != 0)
        return code;
    code = create_data_frame(root, target);
    if (code != 0)
        return code;

    int n = frame.records;
    for (int i = 0; i < frame.count(); i++) {
        int type = frame.fields[i]->type;
        if (type != TYPE_INT && type != TYPE_FLOAT)
            return ERR_TYPE_MISMATCH;  // the target stays, empty
    }
    for (int i = 0; i < frame.count(); i++) {
        const name_entry *field = frame.fields[i];
        float variance = 0.0f;
        field_variance(field, &variance, nullptr, nullptr);
        // -p 0 copies, even where the variance overflowed
        double scale = percent == 0.0f ? 0.0 : 0.01 * percent * variance;
        float *out = static_cast<float *>(
            scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(n) * 4));
        if (!out)
            return ERR_NO_MEMORY;
        // With variance 4 and percent 50 the scale is 0.01 * 50 * 4 = 2, so a draw of -0.5 turns
        // 10 into 9.
        for (int r = 0; r < n; r++) {
            // Ints pass through float first, so large ones are rounded before the noise is added:
            // 16777217 becomes 16777216.
            double v = field->type == TYPE_FLOAT ? static_cast<const float *>(field->data)[r]
                                                 : static_cast<float>(static_cast<const int32_t *>(field->data)[r]);
            out[r] = static_cast<float>(v + scale * normal_random());
        }
        code = insert_field(root, target, field->name, TYPE_FLOAT, USAGE_FIELD, n, out);
        if (code != 0)
            return code;
    }
    return 0;
}

int cmd_noise(const module_call &call, const command_args &a)
{
    return add_normal_noise(call.root, a.text("-d"), a.text("-dout"), a.real("-p"));
}

}  // namespace ril
