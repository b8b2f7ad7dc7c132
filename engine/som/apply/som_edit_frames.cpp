// Frames shared by editing and imputation.
#include "som/apply/som_edit_frames.h"

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "data/frames/scratch_fields.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"

namespace ril {

// `out` is assigned only after the fields pass their checks, so a failing call leaves its former
// contents. Callers look the frame up again once they have inserted output fields.
int find_reference_fields(root_handle root, const std::string &name, int32_t records, int empty_code,
                          som_reference &out)
{
    data_frame frame;
    int code = read_frame_members(root, name.c_str(), USAGE_ANY, frame);
    if (code != 0)
        return code;
    if (frame.count() < 1)
        return empty_code;
    // A field may hold more than `records` values, and the surplus is not looked at. Null data
    // passes only when there are no records.
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *f = frame.fields[k];
        if (f->type != TYPE_INT && f->type != TYPE_FLOAT && f->type != TYPE_STRING)
            return ERR_DATA_TYPES;
        // Each written row reads the value of its record.
        if (f->count < records || (records > 0 && !f->data))
            return ERR_LENGTH_MISMATCH;
    }
    out.frame = frame;
    return 0;
}

int insert_reference_fields(root_handle root, const std::string &frame, const som_reference &reference,
                            int32_t rows)
{
    // The reference order is kept and the callers insert these fields first, so output field k
    // belongs to reference field k when rows are copied. A failure leaves the fields inserted so
    // far in place.
    for (const name_entry *f : reference.frame.fields) {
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

bool made_frame_members(root_handle root, const std::string &frame, int count, data_frame &out)
{
    // A count of 0 is refused too, so an output without fields fails here.
    return open_data_frame(root, frame.c_str(), 0, out) == 0 && out.count() == count && count > 0;
}

int32_t nearest_from_root(som_training_state &state, int layer, const float *x)
{
    const som_tree &tree = *state.tree;
    if (layer <= 0)
        return 0;
    const som_neuron &root = tree.neurons[0];
    float score = 0.0f;
    // The score is stored only when a neuron was found; a negative result goes back to the caller,
    // which must test it before indexing.
    const int32_t best = descend_tree(state, tree, root.search_set, root.search_count, layer, x, nullptr, &score);
    if (best >= 0)
        state.tree->neurons[static_cast<size_t>(best)].score = score;
    return best;
}

}  // namespace ril
