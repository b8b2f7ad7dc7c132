// The perceptron words: seven trainers that build a network, train it on
// data frames and store it as a network frame, and fbp, which applies a
// stored network to a data frame.
//
// <trainer> -di I -do T -net L n0 .. -nout N [-types t0 ..] [-ti X -to Y]
//           [-vi V -vo W] [-ef E] [-em k] [-continue c] [-penalty p] [-one]
//           [-nw | -russo | -mr] [-bias] [-animation base] [own numbers]
// fbp -d X -dout Y -nin N [-layer l]
#include <stdio.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/memory_limit.h"
#include "methods/family/frame_matrix.h"
#include "numeric/levenberg_marquardt.h"
#include "methods/family/method_errors.h"
#include "methods/family/method_family.h"
#include "methods/family/method_options.h"
#include "methods/networks/mlp_words.h"
#include "methods/networks/network_frames.h"
#include "methods/networks/training_sets.h"
#include "numeric/training_epochs.h"

namespace ril {
namespace {

// The method family's codes for a missing training or validation frame and
// for a frame that cannot be converted (method_errors.cpp).

enum class rule { bp, rprop, mbp, abp, mlbp, sabp, lmbp };

// Every number a trainer may read; each trainer reads only its own.
struct train_numbers {
    // These values remain for numbers that a trainer has no option for. For its own numbers
    // run_trainer first writes the defaults of the trainer's row, which may differ: mup is 1.1
    // here but 10 for lmbp.
    float bs = 0.01f;
    float smin = 0.000001f;
    float smax = 10.0f;
    float mup = 1.1f;
    float mdn = 0.8f;
    float mom = 0.1f;
    float ac = 1.01f;
    float lamda = 0.001f;
};

// Ties an option to the number it sets. The member pointer lets the same loops fill any trainer's
// numbers without a branch per trainer.
struct own_number {
    const char *option;
    float train_numbers::*field;
    float value;
};

// Describes a trainer as data. Slots of own that a row leaves out are zero-initialised, so their
// option is null and the loops over own skip them; a trainer with more than five numbers needs a
// larger array.
struct trainer_row {
    rule kind;
    int32_t epochs;    // -em default
    own_number own[5];
};

constexpr trainer_row bp_row = {rule::bp, 200, {{"-bs", &train_numbers::bs, 0.01f}}};
constexpr trainer_row rprop_row = {rule::rprop,
                                   200,
                                   {{"-bs", &train_numbers::bs, 0.01f},
                                    {"-smin", &train_numbers::smin, 0.000001f},
                                    {"-smax", &train_numbers::smax, 10.0f},
                                    {"-mup", &train_numbers::mup, 1.1f},
                                    {"-mdn", &train_numbers::mdn, 0.8f}}};
constexpr trainer_row mbp_row = {
    rule::mbp, 200, {{"-bs", &train_numbers::bs, 0.01f}, {"-mom", &train_numbers::mom, 0.1f}}};
constexpr trainer_row abp_row = {rule::abp,
                                 500,
                                 {{"-bs", &train_numbers::bs, 0.01f},
                                  {"-ac", &train_numbers::ac, 1.01f},
                                  {"-mup", &train_numbers::mup, 1.1f},
                                  {"-mdn", &train_numbers::mdn, 0.8f}}};
// The start value of -bs is 0.1 here, ten times that of the other trainers that have the option.
constexpr trainer_row mlbp_row = {rule::mlbp,
                                  500,
                                  {{"-bs", &train_numbers::bs, 0.1f},
                                   {"-ac", &train_numbers::ac, 1.01f},
                                   {"-mom", &train_numbers::mom, 0.95f},
                                   {"-mup", &train_numbers::mup, 1.1f},
                                   {"-mdn", &train_numbers::mdn, 0.8f}}};
constexpr trainer_row sabp_row = {rule::sabp,
                                  200,
                                  {{"-bs", &train_numbers::bs, 0.01f},
                                   {"-mup", &train_numbers::mup, 1.1f},
                                   {"-mdn", &train_numbers::mdn, 0.8f}}};
// lamda goes to lm_init when the arrays are set up, while -mup and -mdn are handed to epoch_lmbp
// in every epoch.
constexpr trainer_row lmbp_row = {rule::lmbp,
                                  500,
                                  {{"-lamda", &train_numbers::lamda, 0.001f},
                                   {"-mup", &train_numbers::mup, 10.0f},
                                   {"-mdn", &train_numbers::mdn, 0.1f}}};

// Converts the frame named; on failure reports it (-10000).
int convert_frame(root_handle root, const std::string &name, float_matrix &matrix, int *rows, int *cols)
{
    matrix = frame_to_matrix(root, name.c_str(), rows, cols);
    return matrix ? 0 : report_method_error(frame_not_found, 1, name.c_str());
}

// Adapter with the signature that test_set_reading holds, so the test frames are converted and
// reported like the others. The unnamed flag makes no difference here.
int convert_set_frame(root_handle root, const std::string &name, bool, float_matrix &matrix, int *rows, int *cols)
{
    return convert_frame(root, name, matrix, rows, cols);
}

constexpr test_set_reading mlp_test_set = {convert_set_frame,
                                           "\nTraining and testing data sets have different dimension.\n"};

// Prints through "%s", so a percent sign in the text is not taken as a format, and returns the
// code that the caller passes on.
int refuse(const char *text)
{
    msg_fprintf(nullptr, "%s", text);
    return ERR_BAD_PARAMETERS;
}

// The whole state of one trainer call. The reading steps fill it, the epochs update numbers,
// network and errors, and store_results writes out what is left. The sets are made from the frames
// held here, so both live equally long.
struct trainer_run {
    const trainer_row *row = nullptr;
    train_numbers numbers;
    std::string animation, nout, error_frame;
    bool has_ef = false;
    bool bias = false;
    int method = 0;
    int32_t passes = 1;  // -continue
    int32_t epochs = 0;  // -em
    float penalty = 0.0f;

    record_frames train, test, valid;
    mlp_network network;
    epoch_sets sets;
    epoch_errors errors;

    // Meaningful only once snapshot_saved is true; until then the first test error that is a
    // number is taken without comparison.
    float best_test = 0.0f;
    long long best_epoch = 0;
    bool snapshot_saved = false;
    // Counts recorded epochs over all passes, so it falls behind the epoch number when an epoch is
    // rejected.
    long long recorded = 0;  // the next record position
    std::vector<float> train_curve, test_curve, valid_curve, bias_curve;
};

// Steps 1 to 4 of the course: the validation and training frames.
int read_validation_and_training(const method_call &call, trainer_run &r)
{
    const char *line = call.line;
    std::string name;
    const bool has_valid = get_string_option(line, "-vi", name) == 0;
    int rc;
    // The validation inputs are converted before the other options are read, and their targets
    // before the training frames. This order decides which error is reported when several frames
    // are wrong.
    if (has_valid && (rc = convert_frame(call.root, name, r.valid.inputs, &r.valid.rows, &r.valid.in_cols)) != 0)
        return rc;

    int32_t count = r.passes;
    if (get_int_option(line, "-continue", &count) == 0)
        r.passes = count;
    std::string unused;
    r.bias = get_string_option(line, "-bias", unused) == 0;
    // Only one initialisation method is passed on: -mr wins over -russo, and -russo over -nw. With
    // none of them the method stays 0.
    if (get_string_option(line, "-mr", unused) == 0)
        r.method = 3;
    else if (get_string_option(line, "-russo", unused) == 0)
        r.method = 2;
    else if (get_string_option(line, "-nw", unused) == 0)
        r.method = 1;
    get_float_option(line, "-penalty", &r.penalty);

    if (has_valid) {
        name.clear();
        if (get_string_option(line, "-vo", name) != 0)
            return report_method_error(missing_valid_targets, 1);
        if ((rc = convert_frame(call.root, name, r.valid.targets, &r.valid.target_rows, &r.valid.target_cols)) != 0)
            return rc;
    }
    name.clear();
    if (get_string_option(line, "-di", name) != 0)
        return report_method_error(missing_training_inputs, 1);
    if ((rc = convert_frame(call.root, name, r.train.inputs, &r.train.rows, &r.train.in_cols)) != 0)
        return rc;
    name.clear();
    if (get_string_option(line, "-do", name) != 0)
        return report_method_error(missing_training_targets, 1);
    if ((rc = convert_frame(call.root, name, r.train.targets, &r.train.target_rows, &r.train.target_cols)) != 0)
        return rc;
    // Record i of the inputs is trained towards record i of the targets, so both frames need the
    // same number of records. Only the layout of the message differs for bp.
    if (r.train.rows != r.train.target_rows)
        return refuse(r.row->kind == rule::bp ? "Training data: Input/Output mismatch in sets."
                                              : "\nTraining data: Input/Output mismatch in sets.\n");
    return 0;
}

// Steps 7 to 9: the shape, the network frame's path, -ef and the numbers.
int read_shape_and_numbers(const method_call &call, trainer_run &r, std::vector<int32_t> &neurons,
                           std::vector<int32_t> &types)
{
    const char *line = call.line;
    int layers = 0;
    // The answer 1 means that the option is absent; any other non-zero answer means that its
    // values do not form a network.
    const int parsed = parse_network_option(line, &layers, neurons, types);
    if (parsed == 1)
        return refuse("\nNetwork configuration '-net' option not found.\n");
    if (parsed != 0)
        return refuse("\nInvalid network configuration '-net'.\n");
    // has_flag answers 0 when the flag is present. With -one a wrong first layer is corrected, not
    // refused: for 3 input columns, a first layer of 5 neurons becomes 3.
    if (has_flag(line, "-one") == 0 && neurons[0] != r.train.in_cols) {
        msg_fprintf(nullptr, "-If using a partially connected network (-one)");
        msg_fprintf(nullptr, "-Input dimension must match with number of");
        msg_fprintf(nullptr, "-neurons in first layer");
        msg_fprintf(nullptr, "Using %d neurons in first layer.", r.train.in_cols);
        neurons[0] = r.train.in_cols;
    }
    if (get_string_option(line, "-nout", r.nout) != 0)
        return refuse("\nNo weigth output frame defined.\n");
    r.has_ef = get_string_option(line, "-ef", r.error_frame) == 0;
    // The defaults are already in r.numbers, so the result of each read is ignored and an absent
    // option needs no branch.
    for (const own_number &own : r.row->own) {
        if (own.option)
            get_float_option(line, own.option, &(r.numbers.*own.field));
    }
    get_int_option(line, "-em", &r.epochs);
    return 0;
}

// Step 11: the network, the snapshot, the step sizes, the initialisation and
// the Levenberg-Marquardt arrays.
int build_and_initialise(const method_call &call, trainer_run &r, const std::vector<int32_t> &neurons,
                         const std::vector<int32_t> &types)
{
    const bool one_to_one = has_flag(call.line, "-one") == 0;
    int rc = build_network(static_cast<int>(neurons.size()), neurons.data(), types.data(), r.train.in_cols,
                           r.train.target_cols, one_to_one ? 0 : 1, r.network);
    if (rc != 0)
        return rc;
    // A snapshot serves only to keep the weights of the best test error, so without a test set
    // none is allocated. It takes its shape from the network and therefore follows build_network.
    if (r.test.given() && (rc = snapshot_alloc(r.network)) != 0)
        return rc;
    // The rules that keep step sizes of their own get a start value here: rprop takes -bs, or
    // -smin under -mr, and sabp takes -bs. The other rules receive their numbers with each epoch.
    if (r.row->kind == rule::rprop)
        set_step_sizes(r.network, r.method == 3 ? r.numbers.smin : r.numbers.bs);
    else if (r.row->kind == rule::sabp)
        set_step_sizes(r.network, r.numbers.bs);
    init_network(r.network, r.method, r.train.set());
    // The arrays depend on the number of training records and of weights, so this has to wait
    // until the network is built.
    if (r.row->kind == rule::lmbp && lm_init(r.train.rows, network_weight_count(r.network), r.numbers.lamda) != 0) {
        msg_fprintf(nullptr, "SUX :)\n");
        return ERR_NO_MEMORY;
    }
    return 0;
}

// Runs one epoch of the chosen rule and leaves the errors in r.errors. The answer is read by
// train_epoch for three rules only: 0 from abp or mlbp is a rejected epoch, 1 from lmbp ends the
// training.
int run_epoch(trainer_run &r)
{
    train_numbers &n = r.numbers;
    switch (r.row->kind) {
    case rule::bp:
        return epoch_bp(r.network, r.sets, n.bs, r.penalty, r.errors);
    case rule::rprop:
        return epoch_rprop(r.network, r.sets, n.mup, n.mdn, n.smin, n.smax, r.penalty, r.errors);
    case rule::mbp:
        return epoch_mbp(r.network, r.sets, n.bs, n.mom, r.penalty, r.errors);
    case rule::abp:
        return epoch_abp(r.network, r.sets, n.bs, n.ac, r.penalty, r.errors);
    case rule::mlbp:
        return epoch_mlbp(r.network, r.sets, n.bs, n.mom, n.ac, r.penalty, r.errors);
    case rule::sabp:
        return epoch_sabp(r.network, r.sets, n.mup, n.mdn, r.penalty, r.errors);
    case rule::lmbp:
        return epoch_lmbp(r.network, r.sets, r.penalty, n.mup, n.mdn, r.errors);
    }
    return 0;
}

// Lets unique_ptr close the file on every way out of write_animation. The deleter is not called
// for a null pointer, so a failed fopen needs no special case.
struct file_closer {
    void operator()(FILE *f) const { fclose(f); }
};

// "base.number": per training record its inputs, then the network's outputs.
void write_animation(trainer_run &r, long long number)
{
    // With the base "run" and number 12 the file is "run.12". A file that cannot be opened is
    // skipped and the training goes on.
    const std::string name = r.animation + "." + std::to_string(number);
    std::unique_ptr<FILE, file_closer> file(fopen(name.c_str(), "w"));
    if (!file)
        return;
    // Each value as the shortest text that reads back as the same float.
    std::vector<float> outputs(static_cast<size_t>(r.train.target_cols));
    std::string line;
    for (int i = 0; i < r.train.rows; i++) {
        const float *inputs = r.train.inputs[i];
        // This pass overwrites the activations held in the network's layers, so it runs after the
        // epoch and its errors are complete.
        forward_network(r.network, inputs, outputs.data());
        line.clear();
        for (int k = 0; k < r.train.in_cols; k++) {
            append_shortest_float(line, inputs[k]);
            line += ' ';
        }
        for (float y : outputs) {
            append_shortest_float(line, y);
            line += ' ';
        }
        line += '\n';
        fwrite(line.data(), 1, line.size(), file.get());
    }
}

void record_epoch(trainer_run &r, long long epoch)
{
    // Taken before anything else, so the position advances for each recorded epoch, with or
    // without an error frame.
    const long long position = r.recorded++;
    if (r.has_ef) {
        // Each curve in use grows by one value per recorded epoch. They must stay equally long,
        // because store_error_frame receives a single count for all of them.
        if (r.bias)
            r.bias_curve.push_back(network_bias_sum(r.network));
        r.train_curve.push_back(r.errors.train);
        if (r.test.given())
            r.test_curve.push_back(r.errors.test);
        if (r.valid.given())
            r.valid_curve.push_back(r.errors.valid);
    }
    // The first epoch's test error is the best so far, whatever its size: a
    // start value would keep the last network for errors above it.
    if (r.test.given() && r.errors.test == r.errors.test && (!r.snapshot_saved || r.errors.test < r.best_test)) {
        // A NaN test error fails the comparison with itself in the condition above, so it cannot
        // become the best and block every later epoch.
        r.best_test = r.errors.test;
        // What is kept is the state that train_epoch held before the epoch ran, not the weights
        // the epoch left behind.
        snapshot_keep_held();
        r.snapshot_saved = true;
        r.best_epoch = epoch;
    }
    // abp and mlbp can reject epochs, so their files are numbered by position: if epochs 0 and 2
    // are accepted, the files end in .0 and .1. For the other rules the epoch number is used. abp
    // writes files only when -ef is given too.
    const bool acceptance = r.row->kind == rule::abp || r.row->kind == rule::mlbp;
    if (!r.animation.empty() && (r.row->kind != rule::abp || r.has_ef))
        write_animation(r, acceptance ? position : epoch);
}

// One epoch numbered epoch and what follows it; false when training ends.
bool train_epoch(trainer_run &r, long long epoch)
{
    // Has to come before run_epoch, which changes the weights; record_epoch may then keep this
    // held state as the best.
    if (r.test.given())
        snapshot_hold(r.network);
    const int answer = run_epoch(r);
    // The epoch is not recorded, and false makes train return at once, without a further pass.
    if (r.row->kind == rule::lmbp && answer == 1) {
        msg_fprintf(nullptr, "Gradient too small");
        return false;
    }
    if (r.row->kind == rule::abp || r.row->kind == rule::mlbp) {
        // A rejected epoch only shrinks the learning rate, and it still counts towards -em. From
        // bs = 0.01, mdn = 0.8 gives 0.008 after a rejection, and mup = 1.1 gives 0.011 after an
        // acceptance.
        if (answer == 0) {
            r.numbers.bs *= r.numbers.mdn;
            return true;
        }
        r.numbers.bs *= r.numbers.mup;
    }
    record_epoch(r, epoch);
    return true;
}

// bp trains one pass; the others take a further, longer pass while the
// best test epoch is the last one of the pass.
void train(trainer_run &r)
{
    // -continue has no effect on bp. The answer of train_epoch can be ignored, since only lmbp
    // returns false.
    if (r.row->kind == rule::bp) {
        for (long long e = 0; e < r.epochs; e++)
            train_epoch(r, e);
        return;
    }
    long long em = r.epochs, run_so_far = 0, e = 0;
    for (int32_t passes = r.passes; passes != 0;) {
        // mlbp numbers its epochs from 0 again in each pass, while the other rules go on counting.
        // Its second pass therefore runs the full new em epochs, not just the difference.
        if (r.row->kind == rule::mlbp)
            e = 0;
        for (; e < em; e++, run_so_far++) {
            if (!train_epoch(r, e))
                return;
        }
        // With em = 200 and the best epoch 199, em becomes 400 and epochs 200 .. 399 follow; if
        // 399 is then the best, em becomes 800. Any other best epoch ends the training. Without a
        // test set best_epoch stays 0, so further passes follow only when em is 1.
        if (r.best_epoch == em - 1) {
            passes--;
            em += run_so_far;
        } else {
            passes = 0;
        }
    }
}

// Steps 13 and 14: the curves, the best weights, the network frame.
int store_results(const method_call &call, trainer_run &r)
{
    int rc;
    if (r.has_ef) {
        // data() of an empty vector may be null. The training curve is therefore passed as a valid
        // pointer with count 0, while null marks the optional curves that are absent.
        static const float no_values[1] = {0.0f};
        const float *train = r.train_curve.empty() ? no_values : r.train_curve.data();
        rc = store_error_frame(call.root, r.error_frame.c_str(), train, static_cast<int>(r.train_curve.size()),
                               r.test.given() ? r.test_curve.data() : nullptr,
                               r.valid.given() ? r.valid_curve.data() : nullptr,
                               r.bias ? r.bias_curve.data() : nullptr);
        if (rc != 0) {
            msg_fprintf(nullptr, "\nCould not save error values.\n");
            return rc;
        }
    }
    // The network still holds the weights of the last epoch. They are replaced by the best ones
    // before storing; without a test set or a saved snapshot the last weights are stored.
    if (r.test.given() && r.snapshot_saved)
        snapshot_restore(r.network);
    if ((rc = store_network(call.root, r.network, r.nout.c_str())) != 0) {
        msg_fprintf(nullptr, "\nError in saving weights.\n");
        return rc;
    }
    return 0;
}

// A sigmoid output reaches 0 .. 1 only, a tanh one -1 .. 1: targets beyond
// that range pin the outputs at its ends, and the training says so and
// which option gives the last layer the range.
void warn_targets_beyond_output(const trainer_run &r, int32_t output_type)
{
    // A linear output has no bounds, so no target can lie beyond them.
    if (output_type == activation_linear)
        return;
    const float low = output_type == activation_tanh ? -1.0f : 0.0f;
    // Starting at the ends of the range means that targets inside it change neither value, and the
    // test below needs no case for an empty frame.
    float least = low, most = 1.0f;
    for (int i = 0; i < r.train.target_rows; i++)
        for (int k = 0; k < r.train.target_cols; k++) {
            const float t = r.train.targets[i][k];
            least = t < least ? t : least;
            most = t > most ? t : most;
        }
    if (least >= low && most <= 1.0f)
        return;
    std::string text = "Warning: the targets reach ";
    // Only one excess is named, the lower one first: for a sigmoid and targets from -2 to 3 the
    // text says -2.
    append_shortest_float(text, least < low ? least : most);
    text += output_type == activation_tanh ? ", beyond the range -1 .. 1 of the last layer's tanh"
                                           : ", beyond the range 0 .. 1 of the last layer's sigmoid";
    text += ", whose outputs stay at its ends: -types with l (linear) for the last layer, or targets scaled into "
            "that range (equ), fit them";
    msg_fprintf(nullptr, "%s", text.c_str());
}

int run_trainer(const method_call &call, const trainer_row &row)
{
    trainer_run r;
    r.row = &row;
    r.epochs = row.epochs;
    // The row's defaults must be in place before read_shape_and_numbers, which overwrites only the
    // numbers given on the command line.
    for (const own_number &own : row.own) {
        if (own.option)
            r.numbers.*own.field = own.value;
    }
    get_string_option(call.line, "-animation", r.animation);
    int rc = read_validation_and_training(call, r);
    if (rc == 0)
        rc = read_test_and_check_validation(call, mlp_test_set, r.train, r.test, r.valid);
    std::vector<int32_t> neurons, types;
    if (rc == 0)
        rc = read_shape_and_numbers(call, r, neurons, types);
    if (rc != 0)
        return rc;
    // The curves hold one value per recorded epoch of the first pass; later
    // passes grow them.
    if (r.has_ef) {
        // Room for all four curves is checked even if fewer are in use: 200 epochs ask for 800
        // floats. The product is formed in double to avoid integer overflow.
        const int curves = 4;
        if ((rc = check_request(double(r.epochs) * curves, sizeof(float))) != 0)
            return rc;
        r.train_curve.reserve(static_cast<size_t>(r.epochs));
        if (r.test.given())
            r.test_curve.reserve(static_cast<size_t>(r.epochs));
        if (r.valid.given())
            r.valid_curve.reserve(static_cast<size_t>(r.epochs));
        if (r.bias)
            r.bias_curve.reserve(static_cast<size_t>(r.epochs));
    }
    // Both guards are declared before build_and_initialise sets up the snapshot and the
    // Levenberg-Marquardt arrays, so its failure and every later return pass through their
    // destructors.
    snapshot_guard snapshot;
    lm_guard lm;
    if ((rc = build_and_initialise(call, r, neurons, types)) != 0)
        return rc;
    warn_targets_beyond_output(r, types.back());
    // Built only now, when all frames are converted and checked. It must precede train, since
    // every epoch reads its records through r.sets.
    r.sets = {r.train.set(), r.test.set(), r.valid.set()};
    train(r);
    return store_results(call, r);
}

int cmd_bp(const method_call &call) { return run_trainer(call, bp_row); }
int cmd_rprop(const method_call &call) { return run_trainer(call, rprop_row); }
int cmd_mbp(const method_call &call) { return run_trainer(call, mbp_row); }
int cmd_abp(const method_call &call) { return run_trainer(call, abp_row); }
int cmd_mlbp(const method_call &call) { return run_trainer(call, mlbp_row); }
int cmd_sabp(const method_call &call) { return run_trainer(call, sabp_row); }
int cmd_lmbp(const method_call &call) { return run_trainer(call, lmbp_row); }

// fbp: the chosen layer's activations for each record's first m values.
int cmd_fbp(const method_call &call)
{
    const char *line = call.line;
    std::string input, output, stored;
    if (get_string_option(line, "-d", input) != 0)
        return refuse("\nMissing input frame name.\n");
    int rows = 0, cols = 0;
    float_matrix records;
    int rc = convert_frame(call.root, input, records, &rows, &cols);
    if (rc != 0)
        return rc;
    if (get_string_option(line, "-dout", output) != 0)
        return refuse("\nMissing output frame name.\n");
    if (get_string_option(line, "-nin", stored) != 0)
        return refuse("\nNo weigth input frame defined.\n");
    mlp_network network;
    if ((rc = load_network(call.root, network, stored.c_str())) != 0) {
        msg_print("Network not found.");
        return rc;
    }
    const int last = static_cast<int>(network.size()) - 1;
    // The last layer is the default, so without -layer the result is the network's output.
    int32_t layer = last;
    get_int_option(line, "-layer", &layer);
    // Must pass before layer is used as an index into the network.
    if ((rc = check_output_layer(layer, last)) != 0)
        return rc;
    // The forward pass reads m values of every record.
    if (cols < network[0].inputs)
        return ERR_BAD_PARAMETERS;
    // A reference, not a copy: each forward pass refreshes the activations in this layer, and the
    // loop below reads them from here.
    const mlp_layer &chosen = network[static_cast<size_t>(layer)];
    float_matrix activations = alloc_float_matrix(rows, chosen.neurons);
    if (!activations)
        return ERR_NO_MEMORY;
    for (int i = 0; i < rows; i++) {
        // The network's final outputs are not wanted separately, hence the null pointer; the
        // values are taken from the chosen layer instead.
        forward_network(network, records[i], nullptr);
        for (int j = 0; j < chosen.neurons; j++)
            activations[i][j] = chosen.output[j];
    }
    return matrix_to_frame(call.root, activations, rows, chosen.neurons, output.c_str());
}

// The options every trainer reads, then each trainer's own numbers.
constexpr option_spec trainer_options[] = {
    opt_text("-di"),        opt_text("-do"),          opt_text("-ti"),          opt_text("-to"),
    opt_text("-vi"),        opt_text("-vo"),          opt_text("-ef"),          opt_text("-nout"),
    opt_text("-animation"), opt_values("-net"),       opt_values("-types"),     digits_option("-em"),
    digits_option("-continue"), decimal_option("-penalty"), opt_flag("-one"),   opt_flag("-nw"),
    opt_flag("-russo"),     opt_flag("-mr"),          opt_flag("-bias")};

// Holds the shared options followed by N own ones. The size is fixed at compile time: 20 entries
// for bp, 24 for rprop.
template <size_t N>
struct trainer_option_list {
    option_spec items[std::size(trainer_options) + N];
};

// N is deduced from the array of names, so the list has exactly the room that the two loops fill.
// Every own number is declared as a decimal option.
template <size_t N>
constexpr trainer_option_list<N> trainer_options_with(const char *const (&own)[N])
{
    trainer_option_list<N> list{};
    size_t k = 0;
    for (const option_spec &option : trainer_options)
        list.items[k++] = option;
    for (const char *name : own)
        list.items[k++] = decimal_option(name);
    return list;
}

// These names repeat the options in the trainer rows above. The two are written out separately, so
// a number added to a row has to be added here as well.
constexpr const char *bp_numbers[] = {"-bs"};
constexpr const char *rprop_numbers[] = {"-bs", "-smin", "-smax", "-mup", "-mdn"};
constexpr const char *mbp_numbers[] = {"-bs", "-mom"};
constexpr const char *abp_numbers[] = {"-bs", "-ac", "-mup", "-mdn"};
constexpr const char *mlbp_numbers[] = {"-bs", "-ac", "-mom", "-mup", "-mdn"};
constexpr const char *sabp_numbers[] = {"-bs", "-mup", "-mdn"};
constexpr const char *lmbp_numbers[] = {"-lamda", "-mup", "-mdn"};

constexpr auto bp_options = trainer_options_with(bp_numbers);
constexpr auto rprop_options = trainer_options_with(rprop_numbers);
constexpr auto mbp_options = trainer_options_with(mbp_numbers);
constexpr auto abp_options = trainer_options_with(abp_numbers);
constexpr auto mlbp_options = trainer_options_with(mlbp_numbers);
constexpr auto sabp_options = trainer_options_with(sabp_numbers);
constexpr auto lmbp_options = trainer_options_with(lmbp_numbers);

constexpr option_spec fbp_options[] = {opt_text("-d"), opt_text("-dout"), opt_text("-nin"), digits_option("-layer")};

constexpr method_word mlp_words[] = {
    method_row("bp", bp_options.items, cmd_bp),       method_row("fbp", fbp_options, cmd_fbp),
    method_row("rprop", rprop_options.items, cmd_rprop), method_row("mbp", mbp_options.items, cmd_mbp),
    method_row("abp", abp_options.items, cmd_abp),    method_row("mlbp", mlbp_options.items, cmd_mlbp),
    method_row("sabp", sabp_options.items, cmd_sabp), method_row("lmbp", lmbp_options.items, cmd_lmbp),
};

}  // namespace

// Valid layers are 0 .. last, both included: with last = 2, layers 3 and -1 are refused, each with
// its own message.
int check_output_layer(int32_t layer, int last)
{
    if (layer > last) {
        msg_fprintf(nullptr, "Cannot output layer %d. Not that much layers (0,...,%d).", layer, last);
        return ERR_BAD_PARAMETERS;
    }
    if (layer < 0) {
        msg_fprintf(nullptr, "Cannot output layer %d  (0,..,%d).", layer, last);
        return ERR_BAD_PARAMETERS;
    }
    return 0;
}

constexpr method_table mlp_table = make_method_table("mlp", mlp_words);

// Hands the call to the table above, whose rows connect each word to its options and its command.
int mlp_commands(const method_call &call) { return run_method_table(mlp_table, call); }

}  // namespace ril
