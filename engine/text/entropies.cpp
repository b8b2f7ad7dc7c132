// "probent" and "condent": entropies of probability frames, every sum and
// each term's log2 taken in double.
#include <cmath>

#include "kernel/namespace/frames.h"
#include "data/frames/data_frame.h"
#include "text/field_vector.h"
#include "text/transition_models.h"

namespace ril {
namespace {

// A data frame of float fields. -104, -118, -210, -209.
int float_fields(root_handle root, const char *d, data_frame &out)
{
    int rc = open_data_frame(root, d, frame_has_fields, out);
    if (rc != 0)
        return rc;
    for (const name_entry *field : out.fields)
        if (field->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
    return 0;
}

// The entropy is 0 - sum (a float sum over every value of a large frame
// would drift). A sum of zero terms gives 0, not -0.
float entropy_of(double sum)
{
    return static_cast<float>(0.0 - sum);
}

// The one-value float field fout, its parent frames made as data frames.
int store_entropy(root_handle root, const char *fout, float h)
{
    field_vector value(TYPE_FLOAT);
    int rc = value.allocate(1);
    if (rc != 0)
        return rc;
    value.floats()[0] = h;
    if ((rc = create_parent_frames(root, fout, USAGE_DATA)) != 0)
        return rc;
    return value.insert(root, nullptr, fout);
}

}  // namespace

int probability_entropy(root_handle root, const char *d, const char *fout)
{
    data_frame frame;
    int rc = float_fields(root, d, frame);
    const int count = frame.count();
    name_entry *const *fields = frame.data();
    if (rc != 0)
        return rc;
    double sum = 0.0;
    for (int f = 0; f < count; f++) {
        const float *v = static_cast<const float *>(fields[f]->data);
        for (int k = 0; k < fields[f]->count; k++)
            if (v[k] != 0.0f)
                sum += static_cast<double>(v[k]) * std::log2(static_cast<double>(v[k]));
    }
    return store_entropy(root, fout, entropy_of(sum));
}

int conditional_entropy(root_handle root, const char *d, const char *fout)
{
    data_frame frame;
    int rc = float_fields(root, d, frame);
    const int count = frame.count();
    name_entry *const *fields = frame.data();
    if (rc != 0)
        return rc;
    for (int f = 1; f < count; f++)
        if (fields[f]->count != fields[0]->count)
            return ERR_LENGTH_MISMATCH;
    double sum = 0.0;
    for (int f = 0; f < count; f++) {
        const float *v = static_cast<const float *>(fields[f]->data);
        double field_sum = 0.0;
        for (int k = 0; k < fields[f]->count; k++)
            field_sum += v[k];
        // The field's sum is rounded to float, the precision of its values:
        // a row of a joint distribution that sums to 1 in float has a log of
        // exactly 0, not that of the sum's last double digits.
        const double log_sum = std::log2(static_cast<double>(static_cast<float>(field_sum)));
        for (int k = 0; k < fields[f]->count; k++)
            if (v[k] != 0.0f)
                sum += static_cast<double>(v[k]) * log_sum;
    }
    return store_entropy(root, fout, entropy_of(sum));
}

}  // namespace ril
