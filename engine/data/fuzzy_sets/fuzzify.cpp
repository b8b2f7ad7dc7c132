// Reading sets and fuzzifying values: the degrees of each value in every set
// of a structure.
#include <cstdint>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "data/fuzzy_sets/fuzzy_sets.h"
#include "kernel/namespace/frames.h"

namespace ril {

int fuzzy_type_code(const name_entry *set)
{
    if (!set || set->type != TYPE_FLOAT || set->usage != USAGE_FIELD || set->count < 1 || !set->data)
        return 0;
    const double code = static_cast<const float *>(set->data)[0];
    if (!(code >= INT32_MIN && code <= INT32_MAX))  // NaN and infinities fail too
        return 0;
    return static_cast<int>(code);
}

int fuzzy_set_type(const name_entry *set)
{
    const int t = fuzzy_type_code(set);
    switch (t) {
    case FUZZY_GAUSS:
    case FUZZY_TRIANGLE:
    case FUZZY_TRAPEZOID:
    case FUZZY_SMOOTHED_TRAPEZOID:
        // A field shorter than its type would be read past its end.
        return set->count >= t + 1 ? t : 0;
    default:
        return 0;
    }
}

membership_function membership_function_of(int type)
{
    switch (type) {
    case FUZZY_GAUSS:
        return mf_gauss;
    case FUZZY_TRIANGLE:
        return mf_triangle;
    case FUZZY_TRAPEZOID:
        return mf_trapezoid;
    case FUZZY_SMOOTHED_TRAPEZOID:
        return mf_smoothed_trapezoid;
    default:
        return nullptr;
    }
}

float fuzzy_degree(int type, const float *p, float x)
{
    float degree = 0;
    if (membership_function mf = membership_function_of(type))
        mf(x, p, &degree);
    return degree;
}

int fuzzify_vector(name_entry *const *sets, int count, float x, float *degrees)
{
    for (int i = 0; i < count; i++) {
        const int type = fuzzy_set_type(sets[i]);
        degrees[i] = type ? fuzzy_degree(type, fuzzy_parameters(sets[i]), x) : 0.0f;
    }
    return 0;
}

namespace {

// The degree of every value in one set, value by value into column.
template <class Value>
void fuzzify_column(membership_function mf, const float *p, const Value *values, int count, float *column)
{
    for (int j = 0; j < count; j++)
        mf(static_cast<float>(values[j]), p, &column[j]);
}

}  // namespace

int cmd_calcfz(root_handle root, const char *field, const char *name, const char *output)
{
    const std::string sets_path = std::string(name) + ".sets";
    data_frame frame;
    int rc = read_frame_members(root, sets_path.c_str(), USAGE_VDATA, frame);
    if (rc != 0)
        return rc;
    const std::vector<name_entry *> &sets = frame.fields;

    int type = 0, field_usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    rc = get_entry_data(root, field, &type, &field_usage, &count, &data);
    if (rc != 0)
        return rc;
    if (type != TYPE_INT && type != TYPE_FLOAT)
        return ERR_FUZZY_NOT_NUMERIC;

    // Set by set over the field: the degrees fuzzify_vector gives each value,
    // with each set's type read once. A set of unknown type keeps its zeros.
    std::vector<float *> columns(sets.size());
    for (size_t i = 0; i < sets.size(); i++) {
        void *block = nullptr;
        rc = alloc_typed_vector(TYPE_FLOAT, count, &block);
        if (rc != 0)
            return rc;
        columns[i] = static_cast<float *>(block);
        const membership_function mf = membership_function_of(fuzzy_set_type(sets[i]));
        if (!mf)
            continue;
        const float *p = fuzzy_parameters(sets[i]);
        if (type == TYPE_INT)
            fuzzify_column(mf, p, static_cast<const int32_t *>(data), count, columns[i]);
        else
            fuzzify_column(mf, p, static_cast<const float *>(data), count, columns[i]);
    }

    rc = create_data_frame(root, output);
    if (rc != 0)
        return rc;
    for (size_t i = 0; i < sets.size(); i++) {
        rc = insert_field(root, output, sets[i]->name, TYPE_FLOAT, USAGE_FIELD, count, columns[i]);
        if (rc != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
