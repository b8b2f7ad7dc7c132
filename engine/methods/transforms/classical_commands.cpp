// Classical scaling: every record of a data frame projected onto the leading
// principal axes of the data's covariance, each axis scaled by the square
// root of its eigenvalue's magnitude; the eigenvalues and axes can be kept.
//
// classical -d X -dout Q [-dim k] [-pcout AX]
//
// The records are projected as they are, not centred (a zero record maps to
// the origin), and the scale is sqrt|lambda|: the series commands read the
// axes frame and reproduce these coordinates from it.
#include <math.h>

#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "numeric/covariance.h"
#include "methods/family/frame_records.h"
#include "numeric/jacobi_eigen.h"
#include "methods/family/method_family.h"
#include "methods/family/word_list.h"

namespace ril {
namespace {

struct classical_options {
    std::string input, output, axes;  // -d, -dout, -pcout
    int32_t dim = 2;
};

classical_options read_classical_options(const char *line)
{
    const word_list words = read_word_list(line);
    classical_options o;
    word_option_name(words, "-d", o.input);
    word_option_name(words, "-dout", o.output);
    word_option_int(words, "-dim", o.dim);
    word_option_name(words, "-pcout", o.axes);
    return o;
}

// The covariance's eigenvalues and eigenvectors (row j), largest magnitude
// first.
struct principal_axes {
    std::vector<float> values;
    std::vector<float> vectors;
    const float *vector(int j, int m) const { return vectors.data() + static_cast<size_t>(j) * static_cast<size_t>(m); }
};

int covariance_axes(const float_matrix &records, int n, int m, principal_axes &out)
{
    float_matrix cov = alloc_float_matrix(m, m);
    if (!cov || symmetric_covariance(records, cov, n, m) != 0)
        return ERR_NO_MEMORY;
    std::vector<float> packed(packed_size(m));
    pack_lower_triangle(cov.row_pointers(), packed.data(), m);
    free_float_matrix(cov);
    out.values.resize(static_cast<size_t>(m));
    out.vectors.resize(static_cast<size_t>(m) * static_cast<size_t>(m));
    jacobi_eigen(packed.data(), out.vectors.data(), out.values.data(), m);
    sort_eigen_by_magnitude(out.values.data(), out.vectors.data(), m);
    return 0;
}

// Coordinate j of record x: (v_j . x) * sqrt|lambda_j|.
float_matrix project(const float_matrix &records, int n, int m, const principal_axes &axes, int dim)
{
    float_matrix out = alloc_float_matrix(n, dim);
    if (!out)
        return out;
    std::vector<float> scale(static_cast<size_t>(dim));
    for (int j = 0; j < dim; j++)
        scale[static_cast<size_t>(j)] = sqrtf(fabsf(axes.values[static_cast<size_t>(j)]));
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < dim; j++)
            out[i][j] = dot_product(axes.vector(j, m), records[i], m) * scale[static_cast<size_t>(j)];
    }
    return out;
}

// The axes frame: "eigens" (dim values), then "Vx0" ... "Vx(m-1)", record k
// of each the component of eigenvector k.
int write_axes(root_handle root, const char *path, const principal_axes &axes, int m, int dim)
{
    int code = create_data_frame(root, path);
    if (code != 0)
        return code;
    if ((code = insert_float_copy(root, path, "eigens", axes.values.data(), dim)) != 0)
        return code;
    std::vector<float> column(static_cast<size_t>(dim));
    for (int c = 0; c < m; c++) {
        for (int k = 0; k < dim; k++)
            column[static_cast<size_t>(k)] = axes.vector(k, m)[c];
        const std::string name = "Vx" + std::to_string(c);
        if ((code = insert_float_copy(root, path, name.c_str(), column.data(), dim)) != 0)
            return code;
    }
    return 0;
}

int cmd_classical(const method_call &call)
{
    const classical_options o = read_classical_options(call.line);
    if (o.input.empty() || o.output.empty() || o.dim <= 0)
        return ERR_BAD_PARAMETERS;
    data_frame input;
    int code = open_data_frame(call.root, o.input.c_str(), input_frame_checks, input);
    if (code != 0)
        return code;
    const int n = input.records, m = input.count();
    if (n < 2)  // the covariance divides by n - 1
        return ERR_BAD_PARAMETERS;
    const int dim = o.dim < m ? o.dim : m;  // there are only m axes
    if ((code = create_float_frame(call.root, o.output.c_str(), dim, n)) != 0)
        return code;
    float_matrix records = frame_rows(input);
    if (!records)
        return ERR_NO_MEMORY;
    principal_axes axes;
    if ((code = covariance_axes(records, n, m, axes)) != 0)
        return code;
    float_matrix coords = project(records, n, m, axes, dim);
    if (!coords)
        return ERR_NO_MEMORY;
    if ((code = write_frame_rows(call.root, o.output.c_str(), coords, n, dim)) != 0)
        return code;
    if (!o.axes.empty())
        return write_axes(call.root, o.axes.c_str(), axes, m, dim);
    return 0;
}

// Options in any case; numbers as "%d" reads them, a sign allowed.
constexpr option_spec classical_options[] = {opt_text("-d"), opt_text("-dout"), opt_int("-dim", 0),
                                             opt_text("-pcout")};

constexpr method_word classical_words[] = {
    method_row_without_case("classical", classical_options, cmd_classical),
};

}  // namespace

constexpr method_table classical_table = make_method_table("classical", classical_words);

int classical_commands(const method_call &call) { return run_method_table(classical_table, call); }

}  // namespace ril
