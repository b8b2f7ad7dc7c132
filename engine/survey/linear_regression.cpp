// linreg: applies linear regression coefficients to the fields of a frame, or
// fits them to a target field by gradient descent with a step size per
// coefficient that shrinks while its gradient is positive and grows while it
// is negative.
#include <vector>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/random.h"
#include "survey/missing_data_module.h"
#include "survey/missing_data_words.h"
#include "survey/normal_model.h"

namespace ril {
namespace {

constexpr int32_t default_iterations = 100000;
constexpr double cost_goal = 0.5;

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

// The new step of one coefficient from its gradient and its previous step.
double next_step(double gradient, double previous)
{
    double step = 0.0;
    if (gradient > 1e-6)
        step = previous * 0.5;
    else if (gradient < -1e-6)
        step = previous * 1.1;
    if (step > 10.0)
        step = 10.0;
    if (gradient > 1e-5 && step < 0.1)
        step = 0.1;
    return step;
}

// The descent itself; c holds the start values and receives the result.
void descend(const float *target, const data_frame &x, int32_t limit, std::vector<double> &c)
{
    const int n = x.count();
    std::vector<double> residual(static_cast<size_t>(x.records));
    std::vector<double> step(n, 1.0), change(n, 0.0);
    for (int i = 1;; i++) {
        print_coefficients(i, c);
        // The residual is shared by the cost and every gradient: the
        // coefficients change only after all gradients are known.
        regression_residuals(target, x.fields.data(), n, x.records, c.data(), residual.data());
        double cost = regression_cost(residual.data(), x.records);
        msg_printf_long("Cost function = %lf\n", cost);
        if (cost < cost_goal)
            break;
        for (int k = 0; k < n; k++) {
            double g = regression_gradient(x.fields.data(), residual.data(), x.records, k);
            msg_printf_long("gradient %d = %lf", k, g);
            step[k] = next_step(g, step[k]);
            if (g > 1.0)
                g = 1.0;
            else if (g < -1.0)
                g = -1.0;
            change[k] = g * step[k];
        }
        for (int k = 0; k < n; k++)
            c[k] -= change[k];
        if (i >= limit)
            break;
    }
}

int fit_coefficients(root_handle root, const data_frame &x, const char *fin, const char *fout,
                     int32_t limit)
{
    name_entry *field = nullptr;
    int rc = md_lookup_field(root, fin, TYPE_FLOAT, &field);
    if (rc != 0)
        return rc;
    // Without records the cost is no number and the descent would only run
    // to its limit.
    if (field->count != x.records || x.records == 0)
        return ERR_LENGTH_MISMATCH;
    std::vector<double> c(x.count());
    for (double &value : c)
        value = (runtime_rand() % 10000) * 0.0001 - 0.05;

    const int saved_echo = echo_flag;
    echo_flag = 1;
    descend(static_cast<const float *>(field->data), x, limit, c);
    echo_flag = saved_echo;

    md_vector out;
    if ((rc = out.alloc(TYPE_FLOAT, x.count())) != 0)
        return rc;
    for (int k = 0; k < x.count(); k++)
        out.floats()[k] = static_cast<float>(c[k]);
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
    const int32_t operation = md_integer(operand);
    if (operation != 0 && operation != 1)
        return ERR_BAD_PARAMETERS;
    int32_t limit = iterations ? md_integer(iterations) : default_iterations;
    if (limit < 1)
        limit = 1;

    data_frame x;
    int rc = open_data_frame(root, d, frame_equal, x);
    if (rc != 0)
        return rc;
    if (x.count() == 0)
        return ERR_LENGTH_MISMATCH;
    return operation == 1 ? apply_coefficients(root, x, fin, fout)
                          : fit_coefficients(root, x, fin, fout, limit);
}

}  // namespace ril
