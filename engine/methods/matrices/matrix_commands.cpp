// The matrix and statistics command module (chain slot 18): its word table,
// the options of every word, and the handlers that hand the values on.
// Words are compared whole and with case, in table order. Numbers: an
// integer is digits after an optional "-"; a real is digits and "." after
// an optional "-" and must begin with a digit (no ".5", no exponent).
#include <stdint.h>

#include <limits>

#include "kernel/interpreter/command_words.h"
#include "methods/networks/input_search.h"
#include "methods/matrices/matrix_services.h"
#include "methods/matrices/matrix_words.h"
#include "methods/methods_modules.h"

namespace ril {
namespace {

// "above 0" and "below 1" of real options as inclusive limits.
constexpr double above_zero = 0x1p-1074;   // the smallest positive double
constexpr double below_one = 1.0 - 0x1p-53;  // the largest double below 1
constexpr double no_limit = std::numeric_limits<double>::infinity();

// t_func's mark of a -val that was not given.
constexpr float no_value = -111111.0f;

// A real option as a float; beyond the float range an infinity (a plain
// conversion of such a double is undefined).
float as_float(double value)
{
    if (value > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (value < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// inputsearch -n net -d wanted -dout found [-p P] [-it sweeps] [-fac phi]
constexpr option_spec inputsearch_options[] = {
    opt_text("-n", required), opt_text("-d", required), opt_text("-dout", required),
    in_range(opt_int("-p", 1), 1, INT32_MAX), in_range(opt_int("-it", 1000), 1, INT32_MAX),
    in_range(opt_float("-fac", 0.7), above_zero, below_one)};

int cmd_inputsearch(const module_call &call, const command_args &a)
{
    return input_search(call.root, a.text("-n"), a.text("-d"), a.text("-dout"), a.integer("-p"), a.integer("-it"),
                        as_float(a.number("-fac")));
}

// svd -m A [-u U] [-w W] [-v V]
constexpr option_spec svd_options[] = {
    opt_text("-m", required), opt_text("-u", optional, "U_matrix"), opt_text("-w", optional, "W_matrix"),
    opt_text("-v", optional, "V_matrix")};

int cmd_svd(const module_call &call, const command_args &a)
{
    return svd_command(call.root, a.text("-m"), a.text("-u"), a.text("-w"), a.text("-v"));
}

// pinv -m A -mout P; inverse -m A -mout B; trans -m A -mout T
constexpr option_spec in_out_options[] = {opt_text("-m", required), opt_text("-mout", required)};

int cmd_pinv(const module_call &call, const command_args &a)
{
    return pinv_command(call.root, a.text("-m"), a.text("-mout"));
}

// data2mat -d F -mout M
constexpr option_spec data2mat_options[] = {opt_text("-d", required), opt_text("-mout", required)};

int cmd_data2mat(const module_call &call, const command_args &a)
{
    return data_to_matrix(call.root, a.text("-d"), a.text("-mout"));
}

// mat2data -m M -dout F
constexpr option_spec mat2data_options[] = {opt_text("-m", required), opt_text("-dout", required)};

int cmd_mat2data(const module_call &call, const command_args &a)
{
    return matrix_to_data(call.root, a.text("-m"), a.text("-dout"));
}

// m+m, m-m, mxm -m1 A -m2 B -mout C
constexpr option_spec pair_options[] = {opt_text("-m1", required), opt_text("-m2", required),
                                        opt_text("-mout", required)};

int cmd_m_plus_m(const module_call &call, const command_args &a)
{
    return matrix_add(call.root, a.text("-m1"), a.text("-m2"), a.text("-mout"));
}

int cmd_m_minus_m(const module_call &call, const command_args &a)
{
    return matrix_subtract(call.root, a.text("-m1"), a.text("-m2"), a.text("-mout"));
}

int cmd_mxm(const module_call &call, const command_args &a)
{
    return matrix_multiply(call.root, a.text("-m1"), a.text("-m2"), a.text("-mout"));
}

int cmd_trans(const module_call &call, const command_args &a)
{
    return matrix_transpose(call.root, a.text("-m"), a.text("-mout"));
}

// lu -m A [-l L] [-u U] [-fout det]
constexpr option_spec lu_options[] = {
    opt_text("-m", required), opt_text("-l", optional, "lower_triang"), opt_text("-u", optional, "upper_triang"),
    opt_text("-fout", optional, "determinant")};

int cmd_lu(const module_call &call, const command_args &a)
{
    return lu_command(call.root, a.text("-m"), a.text("-l"), a.text("-u"), a.text("-fout"));
}

// mxnum -m A -mout B [-num x]
constexpr option_spec mxnum_options[] = {opt_text("-m", required), opt_text("-mout", required),
                                         opt_float("-num", 0)};

int cmd_mxnum(const module_call &call, const command_args &a)
{
    return matrix_scale(call.root, a.text("-m"), a.real("-num"), a.text("-mout"));
}

// plan -fac factors -dout F [-full]
constexpr option_spec plan_options[] = {in_range(opt_int("-fac", 0, required), 1, INT32_MAX),
                                        opt_text("-dout", required), opt_flag("-full")};

int cmd_plan(const module_call &call, const command_args &a)
{
    return plan_command(call.root, a.integer("-fac"), a.has("-full"), a.text("-dout"));
}

// principal -d F [-cov C] -dout S [-e E]
constexpr option_spec principal_options[] = {opt_text("-d", required), opt_text("-cov"), opt_text("-dout", required),
                                             opt_text("-e", optional, "eigen")};

int cmd_principal(const module_call &call, const command_args &a)
{
    return principal_command(call.root, a.text("-d"), a.has("-cov") ? a.text("-cov") : nullptr, a.text("-dout"),
                             a.text("-e"));
}

// t_func -deg df -val x [-fout F]; -deg is passed on truncated toward zero.
constexpr option_spec t_func_options[] = {in_range(opt_float("-deg", 0, required), above_zero, no_limit),
                                          opt_float("-val", no_value, required),
                                          opt_text("-fout", optional, "conf_level")};

// A -val of -111111 counts as not given.
int check_t_func(const command_args &a)
{
    return as_float(a.number("-val")) == no_value ? ERR_BAD_PARAMETERS : 0;
}

int cmd_t_func(const module_call &call, const command_args &a)
{
    return t_func_command(call.root, as_float(a.number("-deg")), as_float(a.number("-val")), a.text("-fout"));
}

// t_inv -deg df -conf p [-fout F]: a missing -deg or -conf keeps its mark
// -1, which the range refuses.
constexpr option_spec t_inv_options[] = {in_range(opt_float("-deg", -1, required), above_zero, no_limit),
                                         in_range(opt_float("-conf", -1, required), above_zero, no_limit),
                                         opt_text("-fout", optional, "value")};

int cmd_t_inv(const module_call &call, const command_args &a)
{
    return t_inv_command(call.root, as_float(a.number("-deg")), as_float(a.number("-conf")), a.text("-fout"));
}

// conf_bands -f y -d X -d2 X0 [-conf level] -fout b -dout bands
constexpr option_spec conf_bands_options[] = {
    opt_text("-f", required),  opt_text("-d", required),    opt_text("-d2", required),
    in_range(opt_float("-conf", 0.95), above_zero, below_one), opt_text("-fout", required),
    opt_text("-dout", required)};

int cmd_conf_bands(const module_call &call, const command_args &a)
{
    return conf_bands_command(call.root, a.text("-f"), a.text("-d"), a.text("-d2"), a.real("-conf"),
                              a.text("-fout"), a.text("-dout"));
}

int cmd_inverse(const module_call &call, const command_args &a)
{
    return matrix_inverse(call.root, a.text("-m"), a.text("-mout"));
}

constexpr command_word matrix_words[] = {
    word_row("inputsearch", inputsearch_options, cmd_inputsearch),
    word_row("svd", svd_options, cmd_svd),
    word_row("pinv", in_out_options, cmd_pinv),
    word_row("data2mat", data2mat_options, cmd_data2mat),
    word_row("mat2data", mat2data_options, cmd_mat2data),
    word_row("m+m", pair_options, cmd_m_plus_m),
    word_row("m-m", pair_options, cmd_m_minus_m),
    word_row("mxm", pair_options, cmd_mxm),
    word_row("trans", in_out_options, cmd_trans),
    word_row("lu", lu_options, cmd_lu),
    word_row("mxnum", mxnum_options, cmd_mxnum),
    word_row("plan", plan_options, cmd_plan),
    word_row("principal", principal_options, cmd_principal),
    word_row("t_func", t_func_options, cmd_t_func, check_t_func),
    word_row("t_inv", t_inv_options, cmd_t_inv),
    word_row("conf_bands", conf_bands_options, cmd_conf_bands),
    word_row("inverse", in_out_options, cmd_inverse),
};

constexpr option_policy matrix_policy = [] {
    option_policy p;
    p.real_needs_leading_digit = true;
    return p;
}();

}  // namespace

constexpr word_table matrix_table = make_word_table("matrix", matrix_words, matrix_policy);

int matrix_commands(const module_call &call)
{
    return run_word_table(matrix_table, call);
}

}  // namespace ril
