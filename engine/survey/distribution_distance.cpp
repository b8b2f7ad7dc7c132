// ksdist: the Kolmogorov-Smirnov distance of two fields, optionally weighted,
// stored as a one-value float field.
#include <vector>

#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"
#include "survey/normal_model.h"

namespace ril {
namespace {

constexpr double ks_tolerance = 1e-7;

// A sample as floats: a float field as it stands, else an int field copied
// into `copy`; when both lookups fail, the int lookup's code.
int lookup_sample(root_handle root, const char *path, std::vector<float> &copy,
                  const float **values, int *count)
{
    name_entry *field = nullptr;
    if (md_lookup_field(root, path, TYPE_FLOAT, &field) == 0) {
        *values = static_cast<const float *>(field->data);
        *count = field->count;
        return 0;
    }
    int rc = md_lookup_field(root, path, TYPE_INT, &field);
    if (rc != 0)
        return rc;
    const int32_t *ints = static_cast<const int32_t *>(field->data);
    copy.assign(ints, ints + field->count);
    *values = copy.data();
    *count = field->count;
    return 0;
}

// Optional weights: a float field as long as its sample.
int lookup_weights(root_handle root, const char *path, int count, const float **weights)
{
    *weights = nullptr;
    if (!path)
        return 0;
    name_entry *field = nullptr;
    int rc = md_lookup_field(root, path, TYPE_FLOAT, &field);
    if (rc != 0)
        return rc;
    if (field->count != count)
        return ERR_LENGTH_MISMATCH;
    *weights = static_cast<const float *>(field->data);
    return 0;
}

}  // namespace

int cmd_ksdist(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *f1 = args.text("-f1");
    const char *f2 = args.text("-f2");
    const char *w1 = args.text("-w1");
    const char *w2 = args.text("-w2");
    const char *fout = args.text("-fout");
    std::vector<float> copy1, copy2;
    const float *values1 = nullptr, *values2 = nullptr;
    int n1 = 0, n2 = 0;
    int rc = lookup_sample(root, f1, copy1, &values1, &n1);
    if (rc == 0)
        rc = lookup_sample(root, f2, copy2, &values2, &n2);
    if (rc != 0)
        return rc;
    if (n1 == 0 || n2 == 0)
        return ERR_LENGTH_MISMATCH;
    const float *weights1 = nullptr, *weights2 = nullptr;
    rc = lookup_weights(root, w1, n1, &weights1);
    if (rc == 0)
        rc = lookup_weights(root, w2, n2, &weights2);
    if (rc != 0)
        return rc;

    return md_insert_single_float(
        root, fout, static_cast<float>(ks_statistic(values1, values2, n1, n2, weights1, weights2, ks_tolerance)));
}

}  // namespace ril
