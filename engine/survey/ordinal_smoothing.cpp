// sord: spreads the 1 of each one-hot coded ordinal record over its
// neighbouring categories, with weights of unit length.
#include <math.h>

#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"

namespace ril {
namespace {

// Rewrites a frame of one-hot float records in place. For each record cmd_sord scans the fields
// from the left for a 1, asks touched_fields which neighbours share it, and overwrites those
// fields with weights whose squares sum to one. A record without a 1, or with a missing value
// before it, stays as it is.
inline float *floats_of(const data_frame &frame, int k)
{
    return static_cast<float *>(frame.fields[k]->data);
}

// The fields a record whose 1 stands in field j changes: first .. last.
void touched_fields(int j, int n, int *first, int *last)
{
    *first = 0;
    *last = -1;
    // A single category has no neighbour; the empty range 0 .. -1 matches neither write in
    // cmd_sord, which leaves the 1 alone.
    if (n == 1)
        return;
    if (j == 0) {
        *last = 1;
    } else if (j == n - 1) {
        *first = n - 2;
        *last = n - 1;
    } else {
        *first = j - 1;
        *last = j + 1;
    }
}

}  // namespace

int cmd_sord(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *d = args.text("-d");
    const char *md = args.text("-md");
    const char *v = args.text("-v");
    const double weight = md_number(v);
    // An end category has one neighbour and an inner one two, hence two scales. With weight 0.5,
    // c3 is 0.816 and an inner 1 becomes 0.408, 0.816, 0.408; at an end c2 gives 0.894 and 0.447.
    const double c2 = 1.0 / sqrt(weight * weight + 1.0);
    const double c3 = 1.0 / sqrt(2.0 * weight * weight + 1.0);
    data_frame frame;
    int rc = open_data_frame(root, d, frame_equal, frame);
    if (rc != 0)
        return rc;
    if (frame.count() == 0 || frame.records == 0)
        return 0;
    const missing_code code = md_code(md);
    const int n = frame.count();
    for (int i = 0; i < frame.records; i++) {
        for (int j = 0; j < n; j++) {
            if (frame.fields[j]->type != TYPE_FLOAT)
                return ERR_BAD_PARAMETERS;
            const float value = floats_of(frame, j)[i];
            if (md_value_missing(code, value))
                break;
            // Floats near 1 lie further apart than 1e-10, so only an exact 1 passes.
            if (fabs(static_cast<double>(value) - 1.0) >= 1e-10)
                continue;
            int first, last;
            touched_fields(j, n, &first, &last);
            // Every field the weights go to must hold floats.
            for (int k = first; k <= last; k++)
                if (frame.fields[k]->type != TYPE_FLOAT)
                    return ERR_BAD_PARAMETERS;
            if (last - first == 1) {
                floats_of(frame, first)[i] = static_cast<float>(j == 0 ? c2 : weight * c2);
                floats_of(frame, last)[i] = static_cast<float>(j == 0 ? weight * c2 : c2);
            } else if (last - first == 2) {
                floats_of(frame, first)[i] = static_cast<float>(weight * c3);
                floats_of(frame, j)[i] = static_cast<float>(c3);
                floats_of(frame, last)[i] = static_cast<float>(weight * c3);
            }
            break;
        }
    }
    return 0;
}

}  // namespace ril
