// The training driver of "som" and "somtr": the map entry, the tree, the
// copies of the data and of the per-field, weight and external frames, the
// training and its outputs.
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "kernel/namespace/frames.h"
#include "data/frames/data_frame.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/memory_limit.h"
#include "som/map/lattice.h"
#include "som/training/som_options.h"
#include "som/training/som_outputs.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

// The words of the "-fstat" rows 1 and 2 and their codes.
struct kind_word {
    const char *word;
    int code;
};
// Several words may share a code: IMP_NEIB and IMP_DONOR are accepted but select the same code as
// IMP_NONE.
const kind_word imputation_words[] = {
    {"IMP_NONE", IMP_NONE}, {"IMP_NEIB", IMP_NONE}, {"IMP_DONOR", IMP_NONE},
    {"IMP_MEAN", IMP_MEAN}, {"IMP_URAND", IMP_URAND}, {"IMP_NRAND", IMP_NRAND},
    {"IMP_AVG", IMP_AVG},
};
const kind_word editing_words[] = {
    {"EDIT_CATEGORIAL", EDIT_CATEGORIAL}, {"EDIT_CONTINUOUS", EDIT_CONTINUOUS}, {"EDIT_NONE", EDIT_NONE},
};

// Exact, case-sensitive lookup. A null text and an unknown word both give -1, which callers
// recognise by its sign, so a code in these tables must not be negative.
template <size_t N>
int code_of_word(const kind_word (&words)[N], const char *text)
{
    if (!text)
        return -1;
    for (const kind_word &w : words)
        if (std::strcmp(w.word, text) == 0)
            return w.code;
    return -1;
}

// A frame of any usage, read as it stands.
int frame_of(root_handle root, const std::string &path, data_frame &out)
{
    return read_frame_members(root, path.c_str(), USAGE_ANY, out);
}

// 0 when an entry of that path exists, else the lookup's code.
int name_is_there(root_handle root, const std::string &path)
{
    name_entry *e = nullptr;
    return find_entry(root, path.c_str(), &e);
}

// The record's copy of the map's shape.
void set_record_shape(som_record *record, const som_training_state &state)
{
    record->neuron_count = state.tree->total;
    record->layer_count = state.layers;
    record->map_dim = state.dim;
    record->topology = state.topology;
}

// Range checks of the options, made before the map entry exists.
int check_ranges(const som_training_state &state, const som_options &o, const char *word)
{
    int code = check_map_shape(state, word);
    // The first failing check decides the code, so the epoch limit is tested once the shape has
    // passed.
    if (code == 0)
        code = check_epoch_limit(state, word);
    if (code != 0)
        return code;
    if (o.varq < 1)
        return refuse_option_value(ERR_BAD_PARAMETERS, word, "-varq", std::to_string(o.varq).c_str(), "1 or more");
    // Relies on check_map_shape having ensured at least one layer, so the range 1 to layers is not
    // empty. The stop layer is a count: with 3, tssom_train runs layers 0, 1 and 2.
    if (o.stepwise && (o.stop_layer < 1 || o.stop_layer > state.layers))
        return refuse_option_value(ERR_BAD_PARAMETERS, word, "-stop", std::to_string(o.stop_layer).c_str(),
                                   "from 1 to the " + std::to_string(state.layers) + " layers of -l");
    return 0;
}

// "-fstat": one string field per data field with 1 to 5 rows.
int read_field_status(root_handle root, som_training_state &state)
{
    som_options &o = *state.options;
    data_frame frame;
    int code = frame_of(root, o.fstat_name, frame);
    const int count = frame.count();
    name_entry *const *members = frame.data();
    if (code != 0)
        return code;
    // The loops below store option values by data field number, so state.field_count must already
    // be set and match exactly.
    if (count != state.field_count)
        return ERR_LENGTH_MISMATCH;
    // The first field fixes the number of rows. Other fields may be longer, and their extra rows
    // are ignored, but a shorter one is refused below.
    const int32_t rows = members[0]->count;
    if (rows < 1 || rows > 5)
        return ERR_LENGTH_MISMATCH;
    // Types and lengths of all fields are checked before a string is read, so a badly shaped frame
    // changes no option.
    for (int j = 0; j < count; j++)
        if (members[j]->type != TYPE_STRING || members[j]->count < rows || !members[j]->data)
            return ERR_LENGTH_MISMATCH;
    for (int j = 0; j < count; j++) {
        char *const *text = static_cast<char *const *>(members[j]->data);
        const int imputation = code_of_word(imputation_words, text[0]);
        if (imputation < 0)
            return ERR_SOM_IMP_WORD;
        o.imp_codes[j] = imputation;
        if (rows >= 2) {
            const int editing = code_of_word(editing_words, text[1]);
            if (editing < 0)
                return ERR_SOM_EDIT_WORD;
            o.edit_codes[j] = editing;
        }
        // Rows that are absent leave their options as they were: a frame of 3 rows sets the
        // imputation code, editing code and cut, but touches neither robust_factor nor imp_factor.
        if (rows >= 3)
            o.edit_cut[j] = static_cast<float>(read_double(text[2]));
        if (rows >= 4)
            o.robust_factor[j] = static_cast<float>(read_double(text[3]));
        if (rows >= 5)
            o.imp_factor[j] = static_cast<float>(read_double(text[4]));
    }
    return 0;
}

// "-sw": one int or float field of record_count values.
int read_sample_weights(root_handle root, som_training_state &state)
{
    data_frame frame;
    int code = frame_of(root, state.options->sw_name, frame);
    const int count = frame.count();
    name_entry *const *members = frame.data();
    if (code != 0)
        return code;
    // Exactly one numeric field is accepted, and its length must equal the record count, because
    // weight r belongs to record r.
    if (count != 1 || members[0]->count != state.record_count || !is_number_kind(members[0]->type))
        return ERR_LENGTH_MISMATCH;
    try {
        state.sample_weights.resize(static_cast<size_t>(state.record_count));
    } catch (const std::bad_alloc &) {
        return ERR_SOM_DATA;
    }
    for (int32_t r = 0; r < state.record_count; r++)
        state.sample_weights[static_cast<size_t>(r)] = item_float(members[0], r);
    return 0;
}

// "-edata": the external fields, copied, and their statistics frame.
int read_external_data(root_handle root, som_training_state &state)
{
    data_frame frame;
    int code = frame_of(root, state.options->edata_name, frame);
    const int count = frame.count();
    name_entry *const *members = frame.data();
    if (code != 0)
        return code;
    if (count < 1)
        return ERR_LENGTH_MISMATCH;
    // A wrong record count in the first field has its own code; later fields that differ from the
    // first give the general length error.
    if (members[0]->count != state.record_count)
        return ERR_SOM_EDATA_COUNT;
    for (int f = 0; f < count; f++) {
        if (members[f]->count != members[0]->count)
            return ERR_LENGTH_MISMATCH;
        if (!is_number_kind(members[f]->type))
            return ERR_SOM_DATA_TYPE;
    }
    const size_t width = static_cast<size_t>(count);
    // One slot per neuron and external field, so the tree must be built before this runs. The
    // factors are widened to size_t before multiplying, which keeps the product out of 32-bit
    // arithmetic.
    const size_t span = static_cast<size_t>(state.tree->total) * width;
    try {
        state.external_rows.resize(static_cast<size_t>(state.record_count) * width);
        state.external_names.assign(width, std::string());
        state.external.mean.assign(span, 0.0f);
        state.external.deviation.assign(span, 0.0f);
        state.external.weight.assign(span, 0.0f);
        state.external.prev_mean.assign(span, 0.0f);
        state.external.prev_deviation.assign(span, 0.0f);
    } catch (const std::bad_alloc &) {
        return ERR_SOM_DATA;
    }
    // Set after the allocations have succeeded, so a failed one does not leave a count without its
    // arrays.
    state.external_count = count;
    // Turns separate fields into rows by record: the value of field f in record r lands at r *
    // width + f. With 3 fields, field 1 of record 2 goes to 2 * 3 + 1 = 7.
    for (int f = 0; f < count; f++) {
        state.external_names[static_cast<size_t>(f)] = members[f]->name ? members[f]->name : "";
        for (int32_t r = 0; r < state.record_count; r++)
            state.external_rows[static_cast<size_t>(r) * width + static_cast<size_t>(f)] = item_float(members[f], r);
    }
    return make_stat_frame(root, &state);
}

// Allocates every curve at full capacity up front, as record_curve refuses a shorter error curve
// and stops adding points once the capacity is reached. The info is filled locally and moved into
// the state when complete, so a failed allocation leaves none there.
int start_curves(root_handle root, som_training_state &state, const std::string &map_name)
{
    try {
        auto info = std::make_unique<som_training_info>();
        info->error_avg.assign(training_curve_capacity, 0.0f);
        info->error_max.assign(training_curve_capacity, 0.0f);
        info->move_avg.assign(training_curve_capacity, 0.0f);
        info->move_max.assign(training_curve_capacity, 0.0f);
        info->epoch.assign(training_curve_capacity, 0);
        state.training_info = std::move(info);
    } catch (const std::bad_alloc &) {
        return ERR_SOM_DATA;
    }
    return make_curve_frame(root, &state, map_name);
}

// Steps 7 to 11 of a training: the data and everything read with it, then
// the training of the first layers (stepwise) or of all of them.
int prepare_and_train(root_handle root, som_record *record, const std::string &map_name)
{
    som_training_state &state = *record->training;
    som_options &o = *state.options;
    som_tree *tree = state.tree.get();

    data_frame frame;
    int code = frame_of(root, state.data_name, frame);
    const int count = frame.count();
    name_entry *const *fields = frame.data();
    if (code != 0)
        return code;
    if (count < 1 || !fields)
        return ERR_LENGTH_MISMATCH;
    // The field and record counts come first: the allocation, the copy and the readers of
    // "-fstat", "-sw" and "-edata" below size or check their data by them.
    state.field_count = count;
    record->data_dim = count;
    state.record_count = fields[0]->count;
    code = alloc_training_vectors(&state, tree);
    if (code == 0)
        code = copy_training_data(&state, fields, count);
    if (code != 0)
        return code;

    // Output names are checked now rather than after a whole training.
    code = check_output_field_names(&state, map_name + "_W", "_w");
    // The spread frame's names matter only when both flags are set, the same condition under which
    // finish_som_training writes that frame.
    if (code == 0 && o.do_vout && o.want_vout)
        code = check_output_field_names(&state, o.vout_name, "_var");
    if (code != 0)
        return code;

    if (o.fstat_given && (code = read_field_status(root, state)) != 0)
        return code;
    if (o.missing_mode) {
        code = list_incomplete_records(&state);
        if (code != 0)
            return code;
        // With no incomplete record the missing-value handling is switched off, so the epochs take
        // the plain search for complete records. use_oimp keeps it on even then.
        if (o.incomplete_count == 0 && !o.use_oimp)
            o.missing_mode = 0;
    }
    if (o.use_sw && (code = read_sample_weights(root, state)) != 0)
        return code;

    // Without stepwise training the stop layer covers the whole map, whatever value it had before.
    if (!o.stepwise)
        o.stop_layer = state.layers;
    o.stepwise_pending = 0;
    // Dropping earlier curves here means that tssom_train gets a null info unless start_curves
    // makes a new one, and record_curve does nothing on null.
    state.training_info.reset();
    if (o.record_curves && (code = start_curves(root, state, map_name)) != 0)
        return code;
    if (o.edata_given && (code = read_external_data(root, state)) != 0)
        return code;
    code = alloc_lookup_table(&state, tree);
    if (code != 0)
        return code;
    return tssom_train(root, &state, tree, state.training_info.get());
}

}  // namespace

// Completes a training in a fixed order: outputs that still need the tree and the state, then the
// weight frame and the map's shape, then the release of the working memory. Any failure returns at
// once, before the release, so the tree and the copies remain with the record. The record must
// have options, as they are dereferenced without a test.
int finish_som_training(root_handle root, som_record *record, const std::string &map_name)
{
    som_training_state &state = *record->training;
    som_options &o = *state.options;
    som_tree *tree = state.tree.get();
    // tssom_train sets this after each finished layer, so editing and imputation use the deepest
    // layer trained, which can lie above the map's last one after a stepwise run.
    const int layer = o.last_layer;
    int code = 0;
    if (o.do_vout && o.want_vout && (code = write_spread_frame(root, &state, o.vout_name)) != 0)
        return code;
    if (o.do_edit &&
        (code = edit_with_map(root, &state, tree, layer, o.eref_name.c_str(), o.eiout_name.c_str(),
                              o.edout_name.c_str())) != 0)
        return code;
    if (o.do_impute &&
        (code = impute_with_map(root, &state, tree, layer, o.icout_name.c_str(), o.eiout_name.c_str(),
                                o.eref_name.c_str(), o.cliout_name.c_str())) != 0)
        return code;

    state.training_info.reset();
    code = store_trained_map(root, record, map_name);
    if (code != 0)
        return code;
    release_tree_work(tree);
    release_training_copies(&state);
    return 0;
}

// The order of the tests matters: the dimension must be known to be at least 1 before the last
// message divides by it. A layer number takes dim bits per level, so dimension 2 allows 16 layers
// (2 * 15 = 30), while 17 give 32 and are refused; the message computes the same limit as 30 / 2 +
// 1 = 16.
int check_map_shape(const som_training_state &state, const char *word)
{
    auto refuse = [word](const char *option, int32_t value, const std::string &allowed) {
        return refuse_option_value(ERR_BAD_PARAMETERS, word, option, std::to_string(value).c_str(), allowed);
    };
    if (state.layers < 1)
        return refuse("-l", state.layers, "1 or more");
    if (state.dim < 1 || state.dim > lattice_max_dim)
        return refuse("-D", state.dim, "from 1 to " + std::to_string(lattice_max_dim));
    if (state.topology < SOM_LATTICE || state.topology > SOM_TSVQ)
        return refuse("-t", state.topology, "0 lattice, 1 ring or 2 TS-VQ");
    // The numbers of the last layer's neurons must fit in 32 bits.
    if (static_cast<int64_t>(state.dim) * (static_cast<int64_t>(state.layers) - 1) >= 31)
        return refuse("-l", state.layers,
                      "at most " + std::to_string(30 / state.dim + 1) + " layers of dimension " +
                          std::to_string(state.dim));
    return 0;
}

int refuse_train_alone(const char *word)
{
    note_error_detail(ERR_SOM_PARSER, std::string("The mode train of ") + word +
                                          " needs a map to train: give build or all (the default)");
    return ERR_SOM_PARSER;
}

// Zero is allowed but does not mean no training. train_layer tests the limit after its reference
// epochs, so with 0 the root layer still runs 5 epochs and a deeper layer 3.
int check_epoch_limit(const som_training_state &state, const char *word)
{
    if (state.max_epochs < 0)
        return refuse_option_value(ERR_BAD_PARAMETERS, word, "-m", std::to_string(state.max_epochs).c_str(),
                                   "0 or more");
    return 0;
}

// Estimates the tree's memory before anything is built. The width is the number of data fields; a
// pure build has no data and is estimated with width 0. The data frame is opened here just to
// count its fields, and prepare_and_train opens it again to read it.
int check_before_building(root_handle root, const som_training_state &state, bool needs_data)
{
    int width = 0;
    if (needs_data) {
        data_frame frame;
        int code = frame_of(root, state.data_name, frame);
        if (code != 0)
            return code;
        width = frame.count();
    }
    return request_fits(som_tree_bytes(state.layers, state.dim, state.topology, width), 1) ? 0
                                                                                           : ERR_NO_MEMORY;
}

// Replaces any tree the record had. The position vectors are emptied first, so a failed build
// leaves no positions of an earlier tree, and sized afterwards, because the neuron total is known
// only once tssom_build_tree has run.
int build_map_tree(som_record *record)
{
    som_training_state &state = *record->training;
    try {
        state.tree = std::make_unique<som_tree>();
        record->neuron_index.clear();
        record->neuron_layer.clear();
    } catch (const std::bad_alloc &) {
        return ERR_SOM_NEURON_LIST;
    }
    int code = tssom_build_tree(&state, state.tree.get());
    if (code != 0)
        return code;
    try {
        record->neuron_index.resize(static_cast<size_t>(state.tree->total));
        record->neuron_layer.resize(static_cast<size_t>(state.tree->total));
    } catch (const std::bad_alloc &) {
        return ERR_SOM_NEURON_LIST;
    }
    // Both vectors must already hold tree->total elements, since the call receives bare pointers.
    copy_neuron_positions(state.tree.get(), record->neuron_index.data(), record->neuron_layer.data());
    set_record_shape(record, state);
    return 0;
}

int store_trained_map(root_handle root, som_record *record, const std::string &map_name)
{
    som_training_state &state = *record->training;
    // The mean sums are gone after this line, so whatever reads them has to run before
    // store_trained_map.
    free_mean_sums(state.tree.get());
    int code = write_weight_frame(root, &state, map_name);
    if (code != 0)
        return code;
    // The record's dimensions are updated after the weight frame has been written; a failed write
    // leaves them as they were.
    record->data_dim = state.field_count;
    set_record_shape(record, state);
    return 0;
}

// Null stands for any failed allocation. Without options the state's options pointer stays null,
// which tssom_train and the epoch code test for, but prepare_and_train and finish_som_training do
// not.
std::unique_ptr<som_record> new_training_record(bool with_options)
{
    std::unique_ptr<som_record> owned(new_som_record());
    if (!owned)
        return nullptr;
    try {
        owned->training = std::make_unique<som_training_state>();
        if (with_options)
            owned->training->options = std::make_unique<som_options>();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    // Runs last so that the defaults are set on a state whose options, if wanted, are already
    // attached.
    set_som_defaults(owned->training.get());
    return owned;
}

// Ownership passes only on success: the caller's pointer is then empty and free_som_record is the
// entry's way to free the record. On failure the caller still owns the record and its unique_ptr
// deletes it.
int insert_map_entry(root_handle root, const std::string &map_name, std::unique_ptr<som_record> &owned)
{
    const int code = insert_struct(root, map_name.c_str(), USAGE_SOM, owned.get(), free_som_record);
    if (code == 0)
        owned.release();  // the map entry owns it now
    return code;
}

// Runs the whole command: options, checks, map entry, tree, training, outputs. Everything that can
// be refused cheaply is tested before the map entry is inserted, so those refusals leave the name
// space without a new map. The mode decides how far it goes: help stops after the usage text,
// build after the tree, and a stepwise run after its first layers.
int run_somtr(root_handle root, const command_args &a, ret_buffer **reply)
{
    std::unique_ptr<som_record> owned = new_training_record(true);
    if (!owned)
        return ERR_NO_MEMORY;
    // Taken before insert_map_entry empties the unique_ptr; the later steps reach the record
    // through this pointer while the map entry owns it.
    som_record *record = owned.get();
    som_training_state &state = *record->training;
    som_options &o = *state.options;
    std::string map_name = "som_result";

    set_som_training_options(a, state, map_name);
    const int mode = training_mode(a);
    int code = mode == SOM_MODE_HELP ? put_som_usage(reply) : 0;
    if (code != 0)
        return code;
    // Starting from 0 finished layers makes tssom_train begin at the root. The pending mark stays
    // 1 until prepare_and_train clears it just before training, so an earlier error leaves it set.
    if (o.stepwise) {
        o.stepwise_pending = 1;
        o.layers_done = 0;
    }
    o.lim_active = o.lim > 0;
    if (mode == SOM_MODE_HELP)
        return 0;
    // "train" alone has no tree to train: only "build" and "all" build one.
    if (mode == SOM_MODE_TRAIN)
        return refuse_train_alone(a.word());
    code = check_ranges(state, o, a.word());
    if (code != 0)
        return code;
    code = check_before_building(root, state, mode != SOM_MODE_BUILD);
    // Training data are looked up by name: without -d there is none to find.
    if (code != 0 && mode != SOM_MODE_BUILD && state.data_name.empty())
        note_error_detail(code, std::string("Missing required option -d for ") + a.word());
    // Tests existence alone, so a misspelt name fails before the tree is built; shape and contents
    // are checked later by read_field_status and read_sample_weights.
    if (code == 0 && mode != SOM_MODE_BUILD && o.fstat_given)
        code = name_is_there(root, o.fstat_name);
    if (code == 0 && mode != SOM_MODE_BUILD && o.use_sw)
        code = name_is_there(root, o.sw_name);
    if (code != 0)
        return code;

    code = insert_map_entry(root, map_name, owned);
    if (code != 0)
        return code;
    code = absolute_path(root, map_name, state.map_path);
    if (code != 0)
        return code;

    code = build_map_tree(record);
    if (code != 0)
        return code;
    if (mode == SOM_MODE_BUILD)
        return 0;

    code = prepare_and_train(root, record, map_name);
    if (code != 0)
        return code;
    // Returning here skips finish_som_training, which would release the tree and the data copies
    // that further layers need.
    if (o.stepwise)
        return 0;  // the map stays in training for "somstep" and "somcont"
    return finish_som_training(root, record, map_name);
}

}  // namespace ril
