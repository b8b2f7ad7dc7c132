// "probent" and "condent": entropies of probability frames. Sums are kept
// in 32-bit floats, rounded after every term; each term's log2 is taken in
// double.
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

// The entropy is 0 - sum: a sum of zero terms gives 0, not -0.
float add_term(float sum, double term)
{
    return static_cast<float>(static_cast<double>(sum) + term);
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
    float sum = 0.0f;
    for (int f = 0; f < count; f++) {
        const float *v = static_cast<const float *>(fields[f]->data);
        for (int k = 0; k < fields[f]->count; k++)
            if (v[k] != 0.0f)
                sum = add_term(sum, static_cast<double>(v[k]) * std::log2(static_cast<double>(v[k])));
    }
    return store_entropy(root, fout, 0.0f - sum);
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
    float sum = 0.0f;
    for (int f = 0; f < count; f++) {
        const float *v = static_cast<const float *>(fields[f]->data);
        float field_sum = 0.0f;
        for (int k = 0; k < fields[f]->count; k++)
            field_sum += v[k];
        const double log_sum = std::log2(static_cast<double>(field_sum));
        for (int k = 0; k < fields[f]->count; k++)
            if (v[k] != 0.0f)
                sum = add_term(sum, static_cast<double>(v[k]) * log_sum);
    }
    return store_entropy(root, fout, 0.0f - sum);
}

}  // namespace ril
