// The map record and its weight frame.
#include <new>
#include <string>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "som/map/som_record.h"

namespace ril {

som_record::som_record() = default;
som_record::~som_record() = default;

som_record *new_som_record() { return new (std::nothrow) som_record(); }

int init_som_record(som_record *record)
{
    // Swapping with an empty temporary gives the storage back, where clear() would keep the
    // capacity.
    std::vector<int32_t>().swap(record->neuron_index);
    std::vector<int32_t>().swap(record->neuron_layer);
    record->neuron_count = 0;
    record->layer_count = 0;
    record->data_dim = 0;
    record->map_dim = 0;
    record->topology = SOM_LATTICE;
    record->training.reset();
    return 0;
}

int free_som_record(void *record)
{
    // The cast matters: deleting through the void pointer would not run the destructor, and the
    // training state would stay allocated.
    delete static_cast<som_record *>(record);
    return 0;
}

int get_som_record(root_handle root, const char *map_path, som_record **record)
{
    int usage = USAGE_SOM;
    void *data = nullptr;
    *record = nullptr;
    const int code = get_struct_data(root, map_path, &usage, &data);
    if (code != 0)
        return code;
    *record = static_cast<som_record *>(data);
    return 0;
}

// On failure `dim` is left as the caller set it.
int get_som_dimension(root_handle root, const char *map_path, int *dim)
{
    som_record *record = nullptr;
    const int code = get_som_record(root, map_path, &record);
    if (code != 0)
        return code;
    *dim = record->map_dim;
    return 0;
}

int som_weight_fields(root_handle root, const char *map_path, data_frame &out)
{
    // Emptied first and filled only after the last check, so a failed call leaves no fields from
    // an earlier one.
    out = data_frame();
    som_record *record = nullptr;
    int code = get_som_record(root, map_path, &record);
    if (code != 0)
        return code;

    const std::string frame_path = std::string(map_path) + "_W";
    data_frame frame;
    code = open_data_frame(root, frame_path.c_str(), 0, frame);
    if (code != 0)
        return code;
    // The first test stops a cleared record, whose data_dim of 0 would match a frame without
    // fields.
    if (record->data_dim < 1 || frame.count() != record->data_dim)
        return ERR_LENGTH_MISMATCH;
    // Longer fields pass: with 5 neurons, 8 values are accepted and 4 give ERR_LENGTH_MISMATCH.
    for (const name_entry *field : frame.fields)
        if (field->type != TYPE_FLOAT || field->count < record->neuron_count)
            return ERR_LENGTH_MISMATCH;
    out = std::move(frame);
    return 0;
}

int map_weight_frame(root_handle root, const char *map_path, const char *weight_path, data_frame &out)
{
    // With a weight path the map is not looked up and none of the checks in som_weight_fields run,
    // so callers cannot rely on the frame's shape.
    if (weight_path)
        return open_data_frame(root, weight_path, 0, out);
    return som_weight_fields(root, map_path, out);
}

}  // namespace ril
