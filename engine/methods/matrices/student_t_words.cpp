// t_func and t_inv: one value of the t distribution or of its quantile,
// written as a float field of length 1.
#include "methods/matrices/matrix_services.h"
#include "methods/matrices/matrix_words.h"
#include "numeric/student_t.h"

namespace ril {
namespace {

// The degrees of freedom of a -deg value, truncated toward zero; 0 for a
// value whose truncation leaves the int range or falls below 1.
int degrees_of(float deg)
{
    if (!(deg >= 1.0f && deg < 2147483648.0f))
        return 0;
    return static_cast<int>(deg);
}

}  // namespace

int t_func_command(root_handle root, float deg, float x, const char *target)
{
    const int df = degrees_of(deg);
    if (df == 0)
        return ERR_BAD_PARAMETERS;
    return insert_single_float(root, target, static_cast<float>(t_cdf(df, x)));
}

int t_inv_command(root_handle root, float deg, float p, const char *target)
{
    const int df = degrees_of(deg);
    if (df == 0 || !t_quantile_defined(df, p))
        return ERR_BAD_PARAMETERS;
    return insert_single_float(root, target, t_quantile(df, p));
}

}  // namespace ril
