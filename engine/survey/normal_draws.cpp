// chol: the Cholesky factor of a covariance matrix; gennorm: normal random
// vectors with a given mean and factor.
#include <string>
#include <vector>

#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/matrices/dense_matrix.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"
#include "survey/normal_model.h"

namespace ril {

// Two command words of the normal model: one factors a covariance matrix, the other turns such a
// factor and a mean field into random records. Both look up their inputs under the call's root and
// leave the numerics to cholesky_factor and draw_normal_vectors, which work on plain arrays. The
// matrix stored by the first is the kind of factor the second expects. An output entry or frame is
// created only after its numbers are complete.
int cmd_chol(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *imat = args.text("-imat");
    const char *omat = args.text("-omat");
    dense_matrix a;
    int rc = lookup_model_matrix(root, imat, a);
    if (rc != 0)
        return rc;
    if (a.rows != a.columns)
        return ERR_MATRIX_DIMENSIONS;
    dense_matrix l;
    l.rows = l.columns = a.rows;
    l.values.resize(a.values.size());
    if ((rc = cholesky_factor(a.values.data(), a.rows, l.values.data())) != 0)
        return rc;
    return create_dense_matrix_entry(root, omat, l, USAGE_DATA);
}

int cmd_gennorm(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *dout = args.text("-dout");
    const char *f = args.text("-f");
    const char *lmat = args.text("-lmat");
    const char *count = args.text("-s");
    name_entry *mean = nullptr;
    int rc = md_lookup_field(root, f, TYPE_FLOAT, &mean);
    if (rc != 0)
        return rc;
    dense_matrix factor;
    if ((rc = lookup_model_matrix(root, lmat, factor)) != 0)
        return rc;
    const int d = mean->count;
    // draw_normal_vectors indexes the factor as d x d without checking, so its size must match the
    // mean's length here.
    if (factor.rows != d || factor.columns != d)
        return ERR_MATRIX_DIMENSIONS;
    // Without -s there is no count to draw.
    if (!count)
        return ERR_BAD_PARAMETERS;
    const int32_t n = md_integer(count);
    if (n < 0)
        return ERR_BAD_PARAMETERS;
    // Zero draws succeed without creating the -dout frame.
    if (n == 0)
        return 0;

    std::vector<md_vector> fields(static_cast<size_t>(d));
    std::vector<float *> columns(static_cast<size_t>(d));
    for (int j = 0; j < d; j++) {
        if ((rc = fields[j].alloc(TYPE_FLOAT, n)) != 0)
            return rc;
        // These pointers borrow the storage held in fields, which must stay allocated until the
        // draws are written.
        columns[j] = fields[j].floats();
    }
    rc = draw_normal_vectors(static_cast<const float *>(mean->data), d, n, factor.values.data(),
                             columns.data());
    if (rc != 0)
        return rc;
    if ((rc = create_data_frame(root, dout)) != 0)
        return rc;
    for (int j = 0; j < d; j++) {
        std::string name = c_format("F%d", j);
        if ((rc = md_insert_field(root, dout, name.c_str(), fields[j])) != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
