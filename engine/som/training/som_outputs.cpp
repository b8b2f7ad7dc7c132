// Frames a training writes.
#include <cstring>
#include <string>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"
#include "data/frames/scratch_fields.h"
#include "som/training/som_outputs.h"
#include "som/training/som_training.h"

namespace ril {

namespace {

// Turns the trained tree and the training's running records into data frames. Weights and spreads
// go out in one pass through write_neuron_columns, which makes the frame and fills one column
// after another. Curves and external statistics work in two steps: a make function creates the
// fields with zero values and notes the frame's path in the training state, and the matching
// update function needs that path later. An update first checks the frame's members by position,
// name and type, then either swaps in new vectors (curves) or overwrites the values in place
// (statistics).
const char *const curve_names[] = {"error_avg", "error_max", "move_avg", "move_max", "epoch"};
constexpr int curve_count = 5;
// The order fixes the member layout: field f has its kinds at f * 3, f * 3 + 1 and f * 3 + 2, and
// update_stat_frame picks its targets by those offsets.
const char *const stat_suffixes[] = {"_avg", "_std", "_prior"};
constexpr int stat_kinds = 3;

// Only the last curve, index 4 ("epoch"), holds ints; the same rule serves creating, checking and
// replacing the fields.
int curve_type(int i) { return i == curve_count - 1 ? TYPE_INT : TYPE_FLOAT; }

// A new float or int vector of `count` values on the scratch list.
void *new_vector(int type, int count)
{
    void *data = nullptr;
    return alloc_typed_vector(type, count, &data) == 0 ? data : nullptr;
}

// Inserts `data` (count values) as a field; on failure the vector is freed.
int insert_vector(root_handle root, const std::string &frame, const std::string &name, int type,
                  int count, void *data)
{
    return insert_scratch_field(root, frame.c_str(), name.c_str(), type, count, data);
}

// Inserts a new vector of `count` zero values as a field.
int insert_new_vector(root_handle root, const std::string &frame, const std::string &name, int type, int count)
{
    void *data = new_vector(type, count);
    if (!data)
        return ERR_NO_MEMORY;
    return insert_vector(root, frame, name, type, count, data);
}

// Makes an empty data frame and keeps its absolute path, by which a later
// command finds it again.
int create_frame_at(root_handle root, const std::string &name, std::string &path)
{
    // The frame is made under the name as given and the path resolved right after, while the
    // current directory is still the same one.
    int code = create_data_frame(root, name.c_str());
    if (code != 0)
        return code;
    return absolute_path(root, name, path);
}

// The frame's members into out while it still has `count` of them (at least
// one); else false.
bool made_members(root_handle root, const std::string &path, int count, data_frame &out)
{
    // The lower limit of one makes an expected count of zero fail too, so a caller that reads the
    // first member has one.
    return read_frame_members(root, path.c_str(), USAGE_ANY, out) == 0 && out.count() == count && count > 0;
}

// Makes `frame` with one float field per data field, named after it with
// `suffix`, of one value per neuron: fill(tree, values, j) writes field j.
template <typename Fill>
int write_neuron_columns(root_handle root, const som_training_state *state, const std::string &frame,
                         const char *suffix, Fill fill)
{
    // An error part way returns at once and leaves the frame with the columns inserted so far.
    int code = create_data_frame(root, frame.c_str());
    if (code != 0)
        return code;
    const som_tree *tree = state->tree.get();
    for (int j = 0; j < state->field_count; j++) {
        float *values = static_cast<float *>(new_vector(TYPE_FLOAT, tree->total));
        if (!values)
            return ERR_NO_MEMORY;
        // The column is filled before insertion because insert_vector takes the vector over and
        // frees it on failure; it must not be touched here afterwards.
        fill(tree, values, j);
        code = insert_vector(root, frame, state->field_names[j] + suffix, TYPE_FLOAT, tree->total, values);
        if (code != 0)
            return code;
    }
    return 0;
}

bool member_is(const name_entry *member, const std::string &name, int type)
{
    // The null tests come before the comparisons that read through the pointers, and the data test
    // lets update_stat_frame write through the member directly.
    return member && member->name && name == member->name && member->type == type && member->data;
}

}  // namespace

// A relative name is joined to the current directory: "b" in "/a" gives "/a/b", and in "/" gives
// "/b" without a doubled slash. `out` must not be the same string as `name`, since it is
// overwritten before the name is appended. On failure it stays unchanged.
int absolute_path(root_handle root, const std::string &name, std::string &out)
{
    if (!name.empty() && name[0] == '/') {
        out = name;
        return 0;
    }
    std::string directory;
    const int code = print_working_directory(*root, directory);
    if (code != 0)
        return code;
    out = directory;
    if (out.empty() || out.back() != '/')
        out += '/';
    out += name;
    return 0;
}

int check_output_field_names(const som_training_state *state, const std::string &frame,
                             const char *suffix)
{
    for (const std::string &field : state->field_names) {
        std::string member;
        // Where no member name can be derived, the plain field name with its suffix is measured
        // instead.
        if (path_member_name((field + suffix).c_str(), member) != 0)
            member = field + suffix;
        // The 1 counts the dot between frame and member. With the limit of 50, a frame name of 40
        // characters leaves room for a member of 8 (49 in all), while 9 reaches 50 and is refused.
        if (frame.size() + 1 + member.size() >= static_cast<size_t>(max_field_name_length))
            return ERR_BAD_FIELD_NAME;
    }
    return 0;
}

int write_weight_frame(root_handle root, const som_training_state *state, const std::string &map_path)
{
    return write_neuron_columns(root, state, map_path + "_W", "_w",
                                [](const som_tree *tree, float *values, int j) { copy_weight_column(tree, values, j); });
}

int write_spread_frame(root_handle root, const som_training_state *state, const std::string &vout_name)
{
    return write_neuron_columns(root, state, vout_name, "_var", [](const som_tree *tree, float *values, int j) {
        for (int32_t n = 0; n < tree->total; n++) {
            const float *spread = tree->neurons[n].spread;
            // A neuron without a spread array gets 0, so the column still has a value in every
            // row.
            values[n] = spread ? spread[j] : 0.0f;
        }
    });
}

int make_curve_frame(root_handle root, som_training_state *state, const std::string &map_name)
{
    const std::string name = map_name + "_tinfo";
    int code = create_frame_at(root, name, state->tinfo_path);
    if (code != 0)
        return code;
    for (int i = 0; i < curve_count; i++) {
        code = insert_new_vector(root, name, curve_names[i], curve_type(i), training_curve_capacity);
        if (code != 0)
            return code;
    }
    data_frame made;
    // Reading the frame back here reports a wrong member count at the start, not at the first
    // update.
    return made_members(root, name, curve_count, made) ? 0 : ERR_LENGTH_MISMATCH;
}

int update_curve_frame(root_handle root, const som_training_state *state)
{
    const som_training_info *info = state->training_info.get();
    // Before the first recorded epoch there is nothing to copy, so this succeeds without looking
    // the frame up, and the fields keep their initial length.
    if (!info || info->epochs < 1)
        return 0;
    data_frame made;
    if (!made_members(root, state->tinfo_path, curve_count, made))
        return ERR_LENGTH_MISMATCH;
    name_entry *const *member = made.data();
    // All members are checked before one is replaced, so a reshaped frame is refused with its
    // curves intact. The usage is tested here because made_members accepts members of any usage.
    // Lengths are not compared, as each replacement brings its own.
    for (int i = 0; i < curve_count; i++)
        if (!member_is(member[i], curve_names[i], curve_type(i)) || member[i]->usage != USAGE_FIELD)
            return ERR_LENGTH_MISMATCH;
    const int count = info->epochs;
    for (int i = 0; i < curve_count; i++) {
        void *data = new_vector(curve_type(i), count);
        if (!data)
            return ERR_NO_MEMORY;
        // The sources must follow the order of curve_names, since the index alone pairs a record
        // with its field.
        const void *from = i == 0 ? static_cast<const void *>(info->error_avg.data())
                         : i == 1 ? static_cast<const void *>(info->error_max.data())
                         : i == 2 ? static_cast<const void *>(info->move_avg.data())
                         : i == 3 ? static_cast<const void *>(info->move_max.data())
                                  : static_cast<const void *>(info->epoch.data());
        // Floats and ints both take 4 bytes here, so one size serves all five curves; each record
        // must hold at least `count` values.
        std::memcpy(data, from, static_cast<size_t>(count) * 4);
        const std::string path = state->tinfo_path + "." + curve_names[i];
        if (replace_field_data(root, path.c_str(), curve_type(i), count, data) != 0) {
            // After a failed replacement the new vector is still this function's to release,
            // unlike with insert_vector, which frees it itself.
            scratch_free_all(&command_scratch, data);
            return ERR_LENGTH_MISMATCH;
        }
    }
    return 0;
}

int make_stat_frame(root_handle root, som_training_state *state)
{
    const som_options *o = state->options.get();
    // Without a name of its own the frame is called after the external data, so "ext" gives
    // "ext_stat".
    const std::string name = !o->stat_name.empty() ? o->stat_name : o->edata_name + "_stat";
    int code = create_frame_at(root, name, state->stat_path);
    if (code != 0)
        return code;
    const int32_t total = state->tree->total;
    for (int f = 0; f < state->external_count; f++)
        for (int kind = 0; kind < stat_kinds; kind++) {
            code = insert_new_vector(root, name, state->external_names[f] + stat_suffixes[kind], TYPE_FLOAT, total);
            if (code != 0)
                return code;
        }
    return 0;
}

int update_stat_frame(root_handle root, const som_training_state *state)
{
    const int fields = state->external_count;
    data_frame made;
    // With no external fields the expected count is 0, which made_members refuses, so the result
    // is the mismatch code.
    if (!made_members(root, state->stat_path, fields * stat_kinds, made))
        return ERR_LENGTH_MISMATCH;
    name_entry *const *member = made.data();
    const int32_t total = state->tree->total;
    for (int f = 0; f < fields; f++)
        for (int kind = 0; kind < stat_kinds; kind++) {
            const name_entry *m = member[f * stat_kinds + kind];
            // The length must match as well, because the loops below write `total` values straight
            // into the existing vectors.
            if (!member_is(m, state->external_names[f] + stat_suffixes[kind], TYPE_FLOAT) || m->count != total)
                return ERR_LENGTH_MISMATCH;
        }
    const som_external_stats &s = state->external;
    for (int f = 0; f < fields; f++) {
        float *avg = static_cast<float *>(member[f * stat_kinds]->data);
        float *std = static_cast<float *>(member[f * stat_kinds + 1]->data);
        float *prior = static_cast<float *>(member[f * stat_kinds + 2]->data);
        for (int32_t n = 0; n < total; n++) {
            // The statistics are stored neuron by neuron, the frame field by field, so this
            // transposes them. With 2 fields, neuron 3 and field 1 read from 3 * 2 + 1 = 7 and
            // write to row 3 of members 3, 4 and 5.
            const size_t at = static_cast<size_t>(n) * static_cast<size_t>(fields) + static_cast<size_t>(f);
            avg[n] = s.mean[at];
            std[n] = s.deviation[at];
            prior[n] = s.weight[at];
        }
    }
    return 0;
}

}  // namespace ril
