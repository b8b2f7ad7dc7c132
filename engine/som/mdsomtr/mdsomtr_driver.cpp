// The driver of "mdsomtr": the map entry and its tree, the working copy of
// the data with its masks, the training, and the frames it writes.
#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/host/host_items.h"
#include "kernel/namespace/namespace.h"
#include "som/mdsomtr/mdsomtr.h"
#include "data/frames/scratch_fields.h"
#include "som/training/som_options.h"
#include "som/training/som_outputs.h"
#include "som/map/som_record.h"
#include "som/training/som_training.h"
#include "som/training/som_workers.h"

namespace ril {

// Takes one training of a tree-shaped map on data with missing values from the command's options
// to the frames it writes. After the checks, the command enters the map, builds its tree and,
// unless only a build was asked for, reads the data, marks the missing values, trains and stores
// the results. The map's record owns the training state with the tree and the sizes, while the
// state with working vectors, masks, best matches and error table lives only as long as the
// command. The order is fixed, as the masks are made from the rows just read and the writers use
// what the training leaves behind.
mdsomtr_state::mdsomtr_state() = default;
mdsomtr_state::~mdsomtr_state() = default;

namespace {

// Range checks of the options, made before the map entry exists: beside the
// map's shape, the table of weight changes must fit in an int.
int check_ranges(const som_training_state &state, const char *word)
{
    int code = check_map_shape(state, word);
    if (code == 0)
        code = check_epoch_limit(state, word);
    if (code != 0)
        return code;
    // Widening both factors keeps the product from overflowing before it is compared. With 3
    // layers the largest accepted -m is 715827882, since 3 times one more exceeds INT_MAX. The
    // division below cannot meet zero layers, as the product would then be 0. train_md_layers
    // relies on this limit when it computes table_length.
    if (static_cast<int64_t>(state.layers) * static_cast<int64_t>(state.max_epochs) > INT_MAX)
        return refuse_option_value(ERR_BAD_PARAMETERS, word, "-m", std::to_string(state.max_epochs).c_str(),
                                   "at most " + std::to_string(INT_MAX / state.layers) + " for " +
                                       std::to_string(state.layers) + " layers");
    return 0;
}

// Step 5: the data frame (any usage), copied into the training state.
int read_data(root_handle root, som_training_state &state, const mdsomtr_state &md,
              const std::string &map_name)
{
    data_frame frame;
    int code = read_frame_members(root, state.data_name.c_str(), USAGE_ANY, frame);
    if (code != 0)
        return code;
    // The first field is read next: its length becomes the record count that sizes the working
    // arrays, so a frame without fields has to end here.
    if (frame.count() < 1 || !frame.fields.data())
        return ERR_LENGTH_MISMATCH;
    state.field_count = frame.count();
    state.record_count = frame.fields[0]->count;
    code = alloc_training_vectors(&state, state.tree.get());
    if (code == 0)
        code = copy_training_data(&state, frame.fields.data(), frame.count());
    if (code != 0)
        return code;
    // Names of the frames written after the training are checked now.
    code = check_output_field_names(&state, map_name + "_W", "_w");
    if (code == 0 && md.dout_given)
        code = check_output_field_names(&state, md.dout_name, "");
    return code;
}

// Step 11: the working data, present values as read and missing ones imputed.
int write_completed_data(root_handle root, const som_training_state &state, const mdsomtr_state &md)
{
    int code = create_data_frame(root, md.dout_name.c_str());
    if (code != 0)
        return code;
    const int width = state.field_count;
    const int32_t records = state.record_count;
    for (int j = 0; j < width; j++) {
        void *data = nullptr;
        code = alloc_typed_vector(TYPE_FLOAT, records, &data);
        if (code != 0)
            return code;
        float *column = static_cast<float *>(data);
        // The working vectors lie record after record, so one field is gathered with a stride:
        // with width 3, field 1 of record 2 is at index 7.
        for (int32_t r = 0; r < records; r++)
            column[r] = md.vectors[static_cast<size_t>(r) * width + j];
        code = insert_scratch_field(root, md.dout_name.c_str(), state.field_names[j].c_str(), TYPE_FLOAT, records,
                                    data);
        if (code != 0)
            return code;
    }
    return 0;
}

// Steps 5 to 12 of mode all.
int train_and_write(root_handle root, som_record *record, mdsomtr_state &md, const std::string &map_name)
{
    som_training_state &state = *record->training;
    som_tree *tree = state.tree.get();
    int code = read_data(root, state, md, map_name);
    // The masks must follow read_data, because build_present_masks swaps the rows out of the
    // training state, and must precede the training, whose imputation consults them.
    if (code == 0)
        code = build_present_masks(&state, tree, &md);
    if (code == 0)
        code = train_md_layers(&state, tree, &md);
    if (code != 0)
        return code;
    // The map is stored first, so a failure while writing the optional frames comes after the
    // trained map has been kept.
    code = store_trained_map(root, record, map_name);
    if (code != 0)
        return code;
    if (md.dout_given && (code = write_completed_data(root, state, md)) != 0)
        return code;
    return write_error_table(root, &md);
}

}  // namespace

int build_present_masks(som_training_state *state, som_tree *tree, mdsomtr_state *md)
{
    const size_t width = static_cast<size_t>(state->field_count);
    const size_t records = static_cast<size_t>(state->record_count);
    const size_t neurons = static_cast<size_t>(tree->total);
    try {
        // The training's own copy of the data becomes the working data.
        md->vectors.swap(state->rows);
        md->vectors.resize(records * width);
        md->masks.assign(records * width, 0);
        md->any_present.assign(records, 0);
        md->fillable.assign(records, 0);
        md->best_match.assign(records, 0);
        md->counts.assign(neurons, 0);
        md->member_count.assign(neurons, 0);
        md->variances.assign(neurons * width, 0.0f);
        md->member_first.clear();
        md->members.clear();
        // No layer has member lists yet; gather_members sets this to the layer whose lists it has
        // just filled.
        md->member_layer = -1;
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    const double code = md->missing_code;
    for (size_t r = 0; r < records; r++) {
        const float *x = md->vectors.data() + r * width;
        uint8_t *mask = md->masks.data() + r * width;
        uint8_t any = 0;
        uint8_t fill = 0;
        for (size_t k = 0; k < width; k++) {
            // A value counts as missing within 1e-10 of the code, not only when equal: with code
            // 0, a value of 1e-11 is missing and 0.001 is present.
            mask[k] = std::fabs(code - static_cast<double>(x[k])) < 1e-10 ? 0 : 1;
            any |= mask[k];
            // A single field that needs imputing sets the record's flag; fill_with_field_means
            // passes over records whose flag stays 0.
            fill = static_cast<uint8_t>(fill | (md->present_for_imputation(mask[k]) ? 0 : 1));
        }
        md->any_present[r] = any;
        md->fillable[r] = fill;
    }
    return 0;
}

int write_error_table(root_handle root, mdsomtr_state *md)
{
    if (!md->eout_given)
        return 0;
    // Slot 0 belongs to epoch 0 of the root layer, whose move is thus reported as 0 in both
    // columns. An empty table has no slot to clear, although one element is allocated for it.
    if (md->table_length > 0) {
        md->table_mean[0] = 0.0f;
        md->table_max[0] = 0.0f;
    }
    int code = create_data_frame(root, md->eout_name.c_str());
    if (code != 0)
        return code;
    code = host_insert_floats(root, md->eout_name.c_str(), "mean", md->table_length, md->table_mean.get());
    if (code != 0)
        return code;
    return host_insert_floats(root, md->eout_name.c_str(), "max", md->table_length, md->table_max.get());
}

int cmd_mdsomtr(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    std::unique_ptr<som_record> owned = new_training_record(false);
    if (!owned)
        return ERR_NO_MEMORY;
    // The raw pointer is taken now because the record is still used after owned has been passed to
    // insert_map_entry.
    som_record *record = owned.get();
    som_training_state &state = *record->training;
    mdsomtr_state md;
    std::string map_name = "som_result";

    set_mdsomtr_options(a, state, md, map_name);
    const int mode = training_mode(a);
    if (mode == SOM_MODE_HELP)
        return put_mdsomtr_usage(call.reply);
    // "train" alone finds no tree: only "build" and "all" make one.
    if (mode == SOM_MODE_TRAIN)
        return refuse_train_alone(a.word());
    int code = check_ranges(state, a.word());
    // The last argument is true only when training follows the build, as help and train alone have
    // already returned.
    if (code == 0)
        code = check_before_building(root, state, mode != SOM_MODE_BUILD);
    if (code != 0)
        return code;

    code = insert_map_entry(root, map_name, owned);
    if (code != 0)
        return code;
    code = build_map_tree(record);
    if (code != 0 || mode == SOM_MODE_BUILD)
        return code;  // a built map keeps its tree and has no weights

    // Some allocations of the training have no handler of their own, such as the vectors in
    // root_cell_spread. Turning their exception into a code here lets the release of the training
    // state below run on that path too.
    try {
        code = train_and_write(root, record, md, map_name);
    } catch (const std::bad_alloc &) {
        code = ERR_NO_MEMORY;
    }
    // Finished or failed, the map keeps no training state.
    record->training.reset();
    // The reference state points into the object just released, so nothing from here on may use
    // it.
    return code;
}

}  // namespace ril
