// Grid network training: a network of one hidden sigmoid layer and one
// linear output whose hidden neurons start as a grid of threshold steps, by
// plain gradient descent or the sign rule. The network is not stored; the
// outputs for the test records go to the data frame "dou2".
//
// bp2t -di I -do T [-ti X -to Y] [-vi V -vo W] [-em 4000] [-bs 0.01]
//      [-penalty 0] [-neurons 3] [-rp] [-mup -mdn -smin -smax] [-ef E]
#include <string>
#include <vector>

#include "kernel/interpreter/messages.h"
#include "kernel/platform/memory_limit.h"
#include "methods/family/frame_matrix.h"
#include "numeric/grid_network.h"
#include "methods/family/method_family.h"
#include "methods/family/method_options.h"
#include "methods/networks/network_frames.h"
#include "methods/networks/training_sets.h"

namespace ril {
namespace {

// The frame the test outputs go to, in the name space's current directory.
constexpr const char *test_output_frame = "dou2";

struct bp2t_run {
    record_frames train, test, valid;
    int32_t epochs = 4000;
    float bs = 0.01f;
    float penalty = 0.0f;
    int32_t per_axis = 3;
    bool sign = false;  // -rp
    sign_rule rule;
    bool has_ef = false;
    std::string error_frame;
};

int refuse(const char *text)
{
    msg_fprintf(nullptr, "%s", text);
    return ERR_BAD_PARAMETERS;
}

// A frame that cannot be converted: the text with the name, -104.
int not_found(const char *format, const std::string &name)
{
    msg_fprintf(nullptr, format, name.c_str());
    return ERR_NOT_FOUND;
}

bool convert(root_handle root, const std::string &name, float_matrix &m, int *rows, int *cols)
{
    m = frame_to_matrix(root, name.c_str(), rows, cols);
    return static_cast<bool>(m);
}

// Steps 1 to 4: validation inputs, the numbers, validation targets, training set.
int read_training(const method_call &call, bp2t_run &r)
{
    const char *line = call.line;
    std::string name;
    const bool has_valid = get_string_option(line, "-vi", name) == 0;
    if (has_valid && !convert(call.root, name, r.valid.inputs, &r.valid.rows, &r.valid.in_cols))
        return not_found("Can't find input validation frame '%s'.\n", name);
    get_int_option(line, "-em", &r.epochs);
    get_float_option(line, "-bs", &r.bs);
    get_float_option(line, "-penalty", &r.penalty);
    if (get_int_option(line, "-neurons", &r.per_axis) != 0)
        msg_fprintf(nullptr, "Assuming 3 neurons / axis");
    if (has_valid) {
        name.clear();
        if (get_string_option(line, "-vo", name) != 0)
            return refuse("Missing output valid frame name.");
        if (!convert(call.root, name, r.valid.targets, &r.valid.target_rows, &r.valid.target_cols))
            return not_found("Can't find output valid frame '%s'.", name);
    }
    name.clear();
    if (get_string_option(line, "-di", name) != 0)
        return refuse("Missing input training frame name.");
    if (!convert(call.root, name, r.train.inputs, &r.train.rows, &r.train.in_cols))
        return not_found("Can't find input training frame.", name);
    name.clear();
    if (get_string_option(line, "-do", name) != 0)
        return refuse("Missing output training frame name.");
    if (!convert(call.root, name, r.train.targets, &r.train.target_rows, &r.train.target_cols))
        return not_found("Can't find output training frame.", name);
    if (r.train.rows != r.train.target_rows)
        return refuse("Training data: Input/Output mismatch in sets.");
    // The network has one output: each target record is one value.
    if (r.train.target_cols != 1)
        return refuse("The training target frame must have one field.");
    return 0;
}

// Step 5: a test frame that cannot be converted, -104 with its name.
int convert_test_frame(root_handle root, const std::string &name, bool targets, float_matrix &m, int *rows, int *cols)
{
    if (convert(root, name, m, rows, cols))
        return 0;
    return not_found(targets ? "\nCan't find output test frame '%s'.\n" : "\nCan't find input test frame '%s'.\n", name);
}

constexpr test_set_reading bp2t_test_set = {convert_test_frame,
                                            "\nTraining and testing data sets are in different dimension.\n"};

// Step 6: the sign rule's numbers, -ef, and -bs and -em once more.
void read_rule(const char *line, bp2t_run &r)
{
    r.sign = has_flag(line, "-rp") == 0;
    if (r.sign) {
        get_float_option(line, "-mup", &r.rule.mup);
        get_float_option(line, "-mdn", &r.rule.mdn);
        get_float_option(line, "-smin", &r.rule.smin);
        get_float_option(line, "-smax", &r.rule.smax);
    }
    r.has_ef = get_string_option(line, "-ef", r.error_frame) == 0;
    get_float_option(line, "-bs", &r.bs);
    get_int_option(line, "-em", &r.epochs);
}

struct curves {
    std::vector<float> train, test, valid;
};

void train(bp2t_run &r, grid_network &net, curves &c)
{
    const record_set train = r.train.set(), test = r.test.set(), valid = r.valid.set();
    for (int32_t i = 0; i < r.epochs; i++) {
        if (i % 1000 == 0)
            msg_fprintf(nullptr, "Epoch %d", i);
        if (r.has_ef) {
            c.train.push_back(grid_error_sum(net, train));
            if (r.test.given())
                c.test.push_back(grid_error_sum(net, test));
            if (r.valid.given())
                c.valid.push_back(grid_error_sum(net, valid));
        }
        grid_gradient(net, train);
        if (r.sign)
            grid_sign_update(net, r.rule, r.penalty);
        else
            grid_plain_update(net, r.bs, r.penalty);
    }
}

// Step 9: one output per test record into "dou2"; none without a test set.
// A frame that cannot be made leaves the answer as it is.
void write_test_outputs(const method_call &call, bp2t_run &r, grid_network &net)
{
    float_matrix outputs;
    if (r.test.given()) {
        outputs = alloc_float_matrix(r.test.rows, 1);
        if (!outputs)
            return;
        for (int i = 0; i < r.test.rows; i++)
            outputs[i][0] = grid_forward(net, r.test.inputs[i]);
    }
    matrix_to_frame(call.root, outputs, r.test.given() ? r.test.rows : 0, 1, test_output_frame);
}

int cmd_bp2t(const method_call &call)
{
    bp2t_run r;
    int rc = read_training(call, r);
    if (rc == 0)
        rc = read_test_and_check_validation(call, bp2t_test_set, r.train, r.test, r.valid);
    if (rc != 0)
        return rc;
    read_rule(call.line, r);
    const double hidden = double(r.train.in_cols) * double(r.per_axis);
    const int curve_count = 3;
    if ((rc = check_request(hidden * (double(r.train.in_cols) + 1.0) * 6.0, sizeof(float))) != 0 ||
        (r.has_ef && (rc = check_request(double(r.epochs) * curve_count, sizeof(float))) != 0))
        return rc;
    curves c;
    if (r.has_ef) {
        c.train.reserve(static_cast<size_t>(r.epochs));
        if (r.test.given())
            c.test.reserve(static_cast<size_t>(r.epochs));
        if (r.valid.given())
            c.valid.reserve(static_cast<size_t>(r.epochs));
    }
    grid_network net;
    std::string reason;
    if ((rc = build_grid_network(net, r.train.set(), r.train.in_cols, r.per_axis, reason)) != 0) {
        msg_fprintf(nullptr, "%s", reason.c_str());
        return rc;
    }
    if (r.sign)
        start_sign_rule(net, r.bs);
    msg_fprintf(nullptr, "Training in process...");
    if (r.sign)
        msg_fprintf(nullptr, "Using RPROP...");
    train(r, net, c);
    write_test_outputs(call, r, net);
    if (r.has_ef) {
        static const float no_values[1] = {0.0f};
        store_error_frame(call.root, r.error_frame.c_str(), c.train.empty() ? no_values : c.train.data(),
                          static_cast<int>(c.train.size()), r.test.given() ? c.test.data() : nullptr,
                          r.valid.given() ? c.valid.data() : nullptr, nullptr);
    }
    return 0;
}

constexpr option_spec bp2t_options[] = {
    opt_text("-di"),          opt_text("-do"),          opt_text("-ti"),          opt_text("-to"),
    opt_text("-vi"),          opt_text("-vo"),          opt_text("-ef"),          digits_option("-em"),
    decimal_option("-bs"),    decimal_option("-penalty"), digits_option("-neurons"), opt_flag("-rp"),
    decimal_option("-mup"),   decimal_option("-mdn"),   decimal_option("-smin"),  decimal_option("-smax")};

constexpr method_word bp2t_words[] = {
    method_row("bp2t", bp2t_options, cmd_bp2t),
};

}  // namespace

constexpr method_table bp2t_table = make_method_table("bp2t", bp2t_words);

int bp2t_commands(const method_call &call) { return run_method_table(bp2t_table, call); }

}  // namespace ril
