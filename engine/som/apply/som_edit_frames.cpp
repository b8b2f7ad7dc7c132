// Frames shared by editing and imputation.
#include "som/apply/som_edit_frames.h"

#include "kernel/namespace/frames.h"
#include "data/frames/scratch_fields.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"

namespace ril {

int find_reference_fields(root_handle root, const std::string &name, int32_t records, int empty_code,
                          som_reference &out)
{
    int usage = USAGE_ANY;
    int count = 0;
    name_entry **fields = nullptr;
    int code = get_frame_items(root, name.c_str(), &usage, &count, &fields);
    if (code != 0)
        return code;
    if (count < 1 || !fields)
        return empty_code;
    for (int k = 0; k < count; k++) {
        const name_entry *f = fields[k];
        if (f->type != TYPE_INT && f->type != TYPE_FLOAT && f->type != TYPE_STRING)
            return ERR_DATA_TYPES;
        // Each written row reads the value of its record.
        if (f->count < records || (records > 0 && !f->data))
            return ERR_LENGTH_MISMATCH;
    }
    out.fields = fields;
    out.count = count;
    return 0;
}

int insert_reference_fields(root_handle root, const std::string &frame, const som_reference &reference,
                            int32_t rows)
{
    for (int k = 0; k < reference.count; k++) {
        const name_entry *f = reference.fields[k];
        const int code = insert_zeroed_field(root, frame.c_str(), f->name, f->type, rows);
        if (code != 0)
            return code;
    }
    return 0;
}

int insert_filled_float_field(root_handle root, const std::string &frame, const std::string &name,
                              int32_t rows, float value)
{
    void *data = nullptr;
    int code = alloc_typed_vector(TYPE_FLOAT, rows, &data);
    if (code != 0)
        return code;
    float *values = static_cast<float *>(data);
    for (int32_t i = 0; i < rows; i++)
        values[i] = value;
    return insert_scratch_field(root, frame.c_str(), name.c_str(), TYPE_FLOAT, rows, data);
}

name_entry **made_frame_members(root_handle root, const std::string &frame, int count)
{
    int usage = USAGE_DATA;
    int members = 0;
    name_entry **member = nullptr;
    if (get_frame_items(root, frame.c_str(), &usage, &members, &member) != 0 || members != count)
        return nullptr;
    return member;
}

int32_t nearest_from_root(som_training_state &state, int layer, const float *x)
{
    const som_tree &tree = *state.tree;
    if (layer <= 0)
        return 0;
    const som_neuron &root = tree.neurons[0];
    float score = 0.0f;
    const int32_t best = descend_tree(state, tree, root.search_set, root.search_count, layer, x, nullptr, &score);
    if (best >= 0)
        state.tree->neurons[static_cast<size_t>(best)].score = score;
    return best;
}

}  // namespace ril
