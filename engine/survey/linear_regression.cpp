// linreg: applies linear regression coefficients to the fields of a frame, or
// fits them to a target field. The fit descends from a random start by
// Newton steps: each step is the least-squares solution for the residual
// (Householder reflections of the regressors, in double), so it reaches the
// least-squares coefficients whatever the data's offset and scale, and a
// further step only takes up rounding; the fit ends once a step moves every
// coefficient by no more than -epsilon of its size.
#include <math.h>

#include <string>
#include <vector>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/memory_limit.h"
#include "numeric/least_squares.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"
#include "survey/normal_model.h"

namespace ril {
namespace {

constexpr int32_t default_iterations = 100000;
constexpr double default_epsilon = 0.01;
constexpr double least_epsilon = 1e-7;

// y_r = sum over k of c_k x_rk into a new float field at fout.
int apply_coefficients(root_handle root, const data_frame &x, const char *fin, const char *fout)
{
    name_entry *field = nullptr;
    int rc = md_lookup_field(root, fin, TYPE_FLOAT, &field);
    if (rc != 0)
        return rc;
    if (field->count != x.count())
        return ERR_BAD_PARAMETERS;
    const float *c = static_cast<const float *>(field->data);
    md_vector y;
    if ((rc = y.alloc(TYPE_FLOAT, x.records)) != 0)
        return rc;
    for (int r = 0; r < x.records; r++) {
        double sum = 0.0;
        for (int k = 0; k < x.count(); k++)
            sum += c[k] * static_cast<double>(item_float(x.fields[k], r));
        y.floats()[r] = static_cast<float>(sum);
    }
    return md_insert_field(root, nullptr, fout, y);
}

void print_coefficients(int iteration, const std::vector<double> &c)
{
    msg_printf_long("Iteration %d\n", iteration);
    msg_printf_long("COEFFICIENTS{");
    for (double value : c)
        msg_printf_long("coeff=%lf", value);
    msg_printf_long("}");
}

// Field k of the frame as doubles (ints converted, other types 0).
void field_values(const name_entry *field, int records, double *out)
{
    for (int r = 0; r < records; r++)
        out[r] = 0.0;
    if (field->type == TYPE_FLOAT)
        for (int r = 0; r < records; r++)
            out[r] = static_cast<const float *>(field->data)[r];
    else if (field->type == TYPE_INT)
        for (int r = 0; r < records; r++)
            out[r] = static_cast<const int32_t *>(field->data)[r];
}

// ERR_BAD_FIELD_VALUE with a line naming the field and record when a value
// is no number (nan or infinite): it would spread into every coefficient.
int refuse_no_number(const char *field, const double *values, int records)
{
    for (int r = 0; r < records; r++) {
        if (std::isfinite(values[r]))
            continue;
        std::string value;
        append_shortest_float(value, static_cast<float>(values[r]));
        note_error_detail(ERR_BAD_FIELD_VALUE, std::string("Field ") + field + " holds " + value + " in record " +
                                                   std::to_string(r) + " (from 0): linreg fits numbers only");
        return ERR_BAD_FIELD_VALUE;
    }
    return 0;
}

double length_of(const double *v, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; i++)
        sum += v[i] * v[i];
    return sqrt(sum);
}

// The fit's working state: the regressors' factors, and per coefficient
// the size below which it counts as 0 in the stopping rule: |target| /
// |field|, what the coefficient would be were that field the whole target.
struct regression_fit {
    least_squares ls;
    std::vector<double> scale;
};

// 0, -2 when the regressors do not fit into memory, or -212 for a value
// that is no number.
int prepare_fit(const char *target_name, const float *target, const data_frame &x, regression_fit &fit)
{
    const int n = x.count(), records = x.records;
    int rc = check_request(static_cast<double>(records) * n, sizeof(double));
    if (rc != 0)
        return rc;
    std::vector<double> a(static_cast<size_t>(records) * static_cast<size_t>(n));
    std::vector<double> t(static_cast<size_t>(records));
    for (int r = 0; r < records; r++)
        t[static_cast<size_t>(r)] = target[r];
    if ((rc = refuse_no_number(target_name, t.data(), records)) != 0)
        return rc;
    double target_length = length_of(t.data(), records);
    if (!(target_length > 0.0))
        target_length = 1.0;  // a zero target: its coefficients are 0 on any scale
    fit.scale.assign(static_cast<size_t>(n), 0.0);
    for (int k = 0; k < n; k++) {
        double *column = &a[static_cast<size_t>(k) * static_cast<size_t>(records)];
        field_values(x.fields[k], records, column);
        if ((rc = refuse_no_number(x.fields[k]->name, column, records)) != 0)
            return rc;
        fit.scale[static_cast<size_t>(k)] = target_length / length_of(column, records);
    }
    factor_least_squares(std::move(a), records, n, fit.ls);
    return 0;
}

// Dependent fields keep no weight of their own: their coefficients are 0
// from the start, and a line names them.
void hold_dependent_fields(const data_frame &x, const regression_fit &fit, std::vector<double> &c)
{
    for (int k = 0; k < x.count(); k++) {
        if (!dependent_column(fit.ls, k))
            continue;
        c[static_cast<size_t>(k)] = 0.0;
        msg_printf_long("Field %s is a linear combination of the fields before it: its coefficient is 0",
                        x.fields[k]->name);
    }
}

// Every coefficient moved by no more than epsilon times its size (or,
// near 0, times its scale).
bool step_within(const std::vector<double> &step, const std::vector<double> &c, const std::vector<double> &scale,
                 double epsilon)
{
    for (size_t k = 0; k < c.size(); k++) {
        const double size = fabs(c[k]) > scale[k] ? fabs(c[k]) : scale[k];
        if (!(fabs(step[k]) <= epsilon * size))
            return false;
    }
    return true;
}

// The descent itself; c holds the start values and receives the result.
// Each iteration prints the coefficients, the cost (the mean squared
// residual) and the gradients, as the descent always has.
void descend(const float *target, const data_frame &x, const regression_fit &fit, int32_t limit, double epsilon,
             std::vector<double> &c)
{
    const int n = x.count();
    std::vector<double> residual(static_cast<size_t>(x.records));
    std::vector<double> step(static_cast<size_t>(n), 0.0);
    for (int i = 1;; i++) {
        print_coefficients(i, c);
        regression_residuals(target, x.fields.data(), n, x.records, c.data(), residual.data());
        msg_printf_long("Cost function = %lf\n", regression_cost(residual.data(), x.records));
        if (i > 1 && step_within(step, c, fit.scale, epsilon))
            break;
        for (int k = 0; k < n; k++)
            msg_printf_long("gradient %d = %lf", k, regression_gradient(x.fields.data(), residual.data(), x.records, k));
        solve_least_squares(fit.ls, residual.data(), step.data());
        for (int k = 0; k < n; k++)
            c[static_cast<size_t>(k)] += step[static_cast<size_t>(k)];
        if (i >= limit) {
            if (!step_within(step, c, fit.scale, epsilon))
                msg_printf_long("Stopped at -iterations %d before the fit converged within -epsilon %g", limit,
                                epsilon);
            break;
        }
    }
}

int fit_coefficients(root_handle root, const data_frame &x, const char *fin, const char *fout,
                     int32_t limit, double epsilon)
{
    name_entry *field = nullptr;
    int rc = md_lookup_field(root, fin, TYPE_FLOAT, &field);
    if (rc != 0)
        return rc;
    // Without records there is nothing to fit.
    if (field->count != x.records || x.records == 0)
        return ERR_LENGTH_MISMATCH;
    const float *target = static_cast<const float *>(field->data);
    regression_fit fit;
    if ((rc = prepare_fit(field->name, target, x, fit)) != 0)
        return rc;
    std::vector<double> c(static_cast<size_t>(x.count()));
    for (double &value : c)
        value = (runtime_rand() % 10000) * 0.0001 - 0.05;

    const int saved_echo = echo_flag;
    echo_flag = 1;
    hold_dependent_fields(x, fit, c);
    descend(target, x, fit, limit, epsilon, c);
    echo_flag = saved_echo;

    md_vector out;
    if ((rc = out.alloc(TYPE_FLOAT, x.count())) != 0)
        return rc;
    for (int k = 0; k < x.count(); k++)
        out.floats()[k] = static_cast<float>(c[static_cast<size_t>(k)]);
    return md_insert_field(root, nullptr, fout, out);
}

}  // namespace

int cmd_linreg(const module_call &call, const command_args &args)
{
    root_handle root = call.root;
    const char *operand = args.text("-operand");
    const char *fin = args.text("-fin");
    const char *fout = args.text("-fout");
    const char *d = args.text("-d");
    const char *iterations = args.text("-iterations");
    const char *epsilon_text = args.text("-epsilon");
    const int32_t operation = md_integer(operand);
    if (operation != 0 && operation != 1)
        return ERR_BAD_PARAMETERS;
    int32_t limit = iterations ? md_integer(iterations) : default_iterations;
    if (limit < 1)
        limit = 1;
    double epsilon = epsilon_text ? md_number(epsilon_text) : default_epsilon;
    if (!(epsilon >= least_epsilon))
        epsilon = least_epsilon;

    data_frame x;
    int rc = open_data_frame(root, d, frame_equal, x);
    if (rc != 0)
        return rc;
    if (x.count() == 0)
        return ERR_LENGTH_MISMATCH;
    return operation == 1 ? apply_coefficients(root, x, fin, fout)
                          : fit_coefficients(root, x, fin, fout, limit, epsilon);
}

}  // namespace ril
