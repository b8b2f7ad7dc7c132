// covar, pca, maplin and whitening.
#include <math.h>

#include <string>
#include <vector>

#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/numbers/random.h"
#include "kernel/platform/error_detail.h"
#include "numeric/covariance.h"
#include "methods/family/frame_matrix.h"
#include "methods/family/frame_records.h"
#include "numeric/jacobi_eigen.h"
#include "numeric/matrix_algebra.h"
#include "methods/transforms/linear_maps.h"
#include "methods/family/method_options.h"

namespace ril {
namespace {

// -d and -dout of covar, pca and maplin, with their messages when missing.
int read_frame_names(const char *line, std::string &input, std::string &output)
{
    if (get_string_option(line, "-d", input) != 0) {
        msg_fprintf(nullptr, "Missing input data frame (%s).", "-d");
        return ERR_BAD_PARAMETERS;
    }
    if (get_string_option(line, "-dout", output) != 0) {
        msg_fprintf(nullptr, "Missing output data frame (%s).", "-dout");
        return ERR_BAD_PARAMETERS;
    }
    return 0;
}

// A member without a name cannot name an output field.
int unnamed_member()
{
    msg_fprintf(nullptr, "Error in algorithm report to RIL group.");
    return ERR_ENTRY_NOT_FOUND;
}

bool has_name(const name_entry *member) { return member->name && member->name[0]; }

}  // namespace

int cmd_covar(const method_call &call)
{
    std::string input, output;
    int code = read_frame_names(call.line, input, output);
    if (code != 0)
        return code;
    int n = 0, m = 0;
    float_matrix x = frame_to_matrix(call.root, input.c_str(), &n, &m);
    if (!x) {
        msg_fprintf(nullptr, "Can't find data frame '%s'.", input.c_str());
        return ERR_NOT_FOUND;
    }
    if (n < 2)  // the divisor n - 1
        return ERR_BAD_PARAMETERS;
    float_matrix cov = alloc_float_matrix(m, m);
    if (!cov || symmetric_covariance(x, cov, n, m) != 0) {
        msg_fprintf(nullptr, "Can't allocate memory for covariance matrix.");
        return ERR_NO_MEMORY;
    }
    free_float_matrix(x);
    data_frame frame;
    if ((code = open_data_frame(call.root, input.c_str(), method_frame_checks, frame)) != 0)
        return code;
    if ((code = create_data_frame(call.root, output.c_str())) != 0)
        return code;
    for (int i = 0; i < m; i++) {
        if (!has_name(frame.fields[i]))
            return unnamed_member();
        if ((code = insert_float_copy(call.root, output.c_str(), frame.fields[i]->name, cov[i], m)) != 0)
            return code;
    }
    return 0;
}

int cmd_pca(const method_call &call)
{
    std::string input, output;
    int code = read_frame_names(call.line, input, output);
    if (code != 0)
        return code;
    // "-e" alone gives the eigenvalues and the vectors: a word "-e" also
    // passes the "-ev" test, as a flag's beginning does.
    const bool e_flag = has_flag(call.line, "-e") == 0;
    const bool ev_flag = has_flag(call.line, "-ev") == 0;
    const bool make_vectors = !(e_flag && !ev_flag);
    const bool make_eigens = e_flag;
    int32_t dim = -1;
    const bool dim_given = get_long_option(call.line, "-dim", &dim) == 0;
    int n = 0, m = 0;
    float_matrix x = frame_to_matrix(call.root, input.c_str(), &n, &m);
    if (!x)
        return ERR_NOT_FOUND;
    if (!dim_given) {
        dim = m;
    } else if (dim > m) {
        msg_fprintf(nullptr, "Not so many eigenvectors available max was %ld.", static_cast<long>(m));
        msg_fprintf(nullptr, "Calculating maximum number of eigenvectors instead.");
        dim = m;
    }
    if (n != m) {
        msg_fprintf(nullptr, "Frame '%s' must contain square frame.", input.c_str());
        return ERR_UNKNOWN_TYPE;
    }
    for (int i = 0; i < m; i++) {
        for (int j = 0; j < i; j++) {
            if (fabsf(x[i][j] - x[j][i]) > machine_epsilon) {
                msg_fprintf(nullptr, "Frame '%s' is not symmetric.", input.c_str());
                return ERR_UNKNOWN_TYPE;
            }
        }
    }
    std::vector<float> packed(packed_size(m)), vectors(static_cast<size_t>(m) * static_cast<size_t>(m)),
        values(static_cast<size_t>(m));
    pack_lower_triangle(x.row_pointers(), packed.data(), m);
    free_float_matrix(x);
    jacobi_eigen(packed.data(), vectors.data(), values.data(), m);
    data_frame frame;
    if ((code = open_data_frame(call.root, input.c_str(), method_frame_checks, frame)) != 0)
        return code;
    if ((code = create_data_frame(call.root, output.c_str())) != 0)
        return code;
    if (make_vectors)
        sort_eigen_by_value(values.data(), vectors.data(), m);
    if (make_eigens && (code = insert_float_copy(call.root, output.c_str(), "eigens", values.data(), dim)) != 0)
        return code;
    if (!make_vectors)
        return 0;
    // Field c holds component c of eigenvectors 0 .. dim - 1.
    for (int c = 0; c < m; c++) {
        if (!has_name(frame.fields[c]))
            return unnamed_member();
        code = insert_float_copy(call.root, output.c_str(), frame.fields[c]->name, vectors.data() + c, dim,
                                 static_cast<size_t>(m));
        if (code != 0)
            return code;
    }
    return 0;
}

int cmd_maplin(const method_call &call)
{
    std::string input, output, multiplier;
    int code = read_frame_names(call.line, input, output);
    if (code != 0)
        return code;
    if (get_string_option(call.line, "-m", multiplier) != 0) {
        msg_fprintf(nullptr, "Missing multiplier frame (%s).", "-m");
        return ERR_BAD_PARAMETERS;
    }
    // The records stay in their fields: R's field b is the sum over k of
    // M(b, k) times X's field k, worked along the fields in vector
    // registers, each value's products still added in k order.
    const frame_columns data = frame_to_columns(call.root, input.c_str());
    if (!data)
        return ERR_NOT_FOUND;
    const int n = data.rows, m = data.count();
    int p = 0, q = 0;
    float_matrix mult = frame_to_matrix(call.root, multiplier.c_str(), &p, &q);
    if (!mult)
        return ERR_NOT_FOUND;
    // Each product runs over the multiplier's q fields: more than the data's
    // m would read past the records.
    if ((q != m && p != m) || q > m) {
        msg_fprintf(nullptr, "Dimensions do not match.");
        return ERR_BAD_PARAMETERS;
    }
    if ((code = create_data_frame(call.root, output.c_str())) != 0)
        return code;
    // The fields are written in full: blocks not cleared first, inserted
    // when they hold their values.
    std::vector<float *> fields(static_cast<size_t>(p));
    for (float *&field : fields) {
        field = static_cast<float *>(scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(n) * sizeof(float)));
        if (!field)
            return ERR_NO_MEMORY;
    }
    multiply_matrix_rows(mult.data(), p, q, data.columns.data(), n, fields.data());
    for (int b = 0; b < p; b++) {
        code = insert_field(call.root, output.c_str(), std::to_string(b).c_str(), TYPE_FLOAT, USAGE_FIELD, n,
                            fields[static_cast<size_t>(b)]);
        if (code != 0)
            return code;
    }
    return 0;
}

int cmd_whitening(const method_call &call)
{
    std::string input, output;
    if (get_string_option(call.line, "-d", input) != 0 || get_string_option(call.line, "-dout", output) != 0)
        return ERR_BAD_PARAMETERS;
    data_frame frame;
    int code = open_data_frame(call.root, input.c_str(), input_frame_checks, frame);
    if (code != 0)
        return code;
    const int n = frame.records, m = frame.count();
    if (n < 2) {  // the covariance divides by n - 1
        note_error_detail(ERR_BAD_PARAMETERS, "whitening needs two records or more");
        return ERR_BAD_PARAMETERS;
    }
    if ((code = refuse_values_no_number(frame, "whitening needs numbers")) != 0)
        return code;
    float_matrix x = frame_rows(frame);
    float_matrix cov = alloc_float_matrix(m, m);
    if (!x || !cov || symmetric_covariance(x, cov, n, m) != 0)
        return ERR_NO_MEMORY;
    // A variance beyond the float range has an inverse square root of 0:
    // every value of the field would come out 0.
    if ((code = refuse_variance_beyond_floats(frame, input.c_str(), cov.data(), m)) != 0)
        return code;
    std::vector<float> packed(packed_size(m)), vectors(static_cast<size_t>(m) * static_cast<size_t>(m)),
        values(static_cast<size_t>(m));
    pack_lower_triangle(cov.row_pointers(), packed.data(), m);
    free_float_matrix(cov);
    jacobi_eigen(packed.data(), vectors.data(), values.data(), m);
    sort_eigen_by_magnitude(values.data(), vectors.data(), m);
    // A singular covariance has no inverse square root. Linearly dependent
    // fields whose eigenvalue rounds to a tiny positive one still pass.
    for (float value : values) {
        if (value <= 0.0f) {
            note_error_detail(ERR_BAD_PARAMETERS,
                              "The covariance of " + input +
                                  " is singular: a field is constant or a linear combination of others");
            return ERR_BAD_PARAMETERS;
        }
    }
    if ((code = create_float_frame(call.root, output.c_str(), m, n)) != 0)
        return code;
    // Row l of W is eigenvector l times sqrt(1 / lambda_l).
    float_matrix w = alloc_float_matrix(m, m);
    float_matrix out = alloc_float_matrix(n, m);
    std::vector<double> mean(static_cast<size_t>(m));
    std::vector<float> centred(static_cast<size_t>(m));
    if (!w || !out)
        return ERR_NO_MEMORY;
    for (int l = 0; l < m; l++) {
        const float scale = sqrtf(1.0f / values[static_cast<size_t>(l)]);
        for (int j = 0; j < m; j++)
            w[l][j] = vectors[static_cast<size_t>(l) * static_cast<size_t>(m) + static_cast<size_t>(j)] * scale;
    }
    // Centred against the double means: a float mean near 1e4 is itself
    // off by up to 0.0005.
    column_means(x, mean.data(), n, m);
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < m; j++)
            centred[static_cast<size_t>(j)] = static_cast<float>(x[i][j] - mean[static_cast<size_t>(j)]);
        matrix_vector_product(w, centred.data(), out[i], m, m);
    }
    return write_frame_rows(call.root, output.c_str(), out, n, m);
}

}  // namespace ril
