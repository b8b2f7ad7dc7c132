// One layer of a tree-structured map out as frames (psl: its weights and
// its lattice grid scaled to the weights' spread) and a frame's records into
// a layer's rows of a weight-like frame (ssl). The map is read afresh on
// every call.
#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/memory_limit.h"
#include "methods/family/frame_records.h"
#include "methods/family/method_options.h"
#include "methods/transforms/conversion_words.h"
#include "numeric/float_matrix.h"
#include "som/map/lattice.h"
#include "som/map/som_record.h"

namespace ril {
namespace {

// A map as the layer words see it; nothing of it is kept across commands.
struct map_view {
    int32_t neuron_count = 0;
    int32_t map_dim = 0;                 // D
    std::vector<int32_t> layer;          // per neuron, in the map's neuron order
    std::vector<int32_t> lattice_index;  // per neuron: its number in the lattice numbering
};

// The map at path (a structure of usage 400). 0, or the lookup's code
// (-104 missing, -118 another kind of entry).
int read_map(root_handle root, const char *path, map_view &out)
{
    som_record *record = nullptr;
    int code = get_som_record(root, path, &record);
    if (code != 0)
        return code;
    out.neuron_count = record->neuron_count;
    out.map_dim = record->map_dim;
    out.layer = record->neuron_layer;
    out.lattice_index = record->neuron_index;
    // The per-neuron arrays are what the layer words walk: never more
    // neurons than both hold.
    const size_t held = out.layer.size() < out.lattice_index.size() ? out.layer.size() : out.lattice_index.size();
    if (out.neuron_count < 0 || static_cast<size_t>(out.neuron_count) > held)
        out.neuron_count = static_cast<int32_t>(held);
    return 0;
}

// The neurons of layer `layer`, in the map's neuron order.
std::vector<int32_t> layer_neurons(const map_view &map, int32_t layer)
{
    std::vector<int32_t> neurons;
    for (int32_t k = 0; k < map.neuron_count; k++) {
        if (map.layer[static_cast<size_t>(k)] == layer)
            neurons.push_back(k);
    }
    return neurons;
}

// The lattice index of a neuron, which is its record in the weight frame:
// -1 when it lies outside the map's records.
int32_t record_of(const map_view &map, int32_t neuron)
{
    const int32_t index = map.lattice_index[static_cast<size_t>(neuron)];
    return index >= 0 && index < map.neuron_count ? index : -1;
}

// The mean over rows of the squared distance from the column means, in
// double: weights far from zero would lose their digits in float sums.
float weight_spread(const float_matrix &weights, int rows, int cols)
{
    std::vector<double> mean(static_cast<size_t>(cols) + 1);
    column_means(weights, mean.data(), rows, cols);
    double spread = 0.0;
    for (int i = 0; i < rows; i++)
        for (int l = 0; l < cols; l++) {
            const double d = weights[i][l] - mean[static_cast<size_t>(l)];
            spread += d * d;
        }
    return static_cast<float>(spread / rows);
}

// Each column centred on its mean, divided by its largest centred value and
// multiplied by spread; a column without a positive deviation becomes 0.
void scale_grid(float_matrix &grid, int rows, int cols, float spread)
{
    std::vector<float> mean(static_cast<size_t>(cols) + 1);
    matrix_column_mean(grid, mean.data(), rows, cols);
    for (int l = 0; l < cols; l++) {
        float largest = 0.0f;
        for (int i = 0; i < rows; i++) {
            grid[i][l] -= mean[static_cast<size_t>(l)];
            if (grid[i][l] > largest)
                largest = grid[i][l];
        }
        for (int i = 0; i < rows; i++)
            grid[i][l] = largest > 0.0f ? grid[i][l] / largest * spread : 0.0f;
    }
}

// The lattice position of each neuron: coordinate l for l < D, 0.1 beyond.
int lattice_grid(const map_view &map, const std::vector<int32_t> &neurons, int dim, float_matrix &grid)
{
    for (size_t i = 0; i < neurons.size(); i++) {
        const std::vector<int32_t> coords =
            lattice_index_to_coords(map.map_dim, map.lattice_index[static_cast<size_t>(neurons[i])]);
        if (coords.size() != static_cast<size_t>(map.map_dim) + 1)
            return ERR_BAD_PARAMETERS;
        for (int l = 0; l < dim; l++)
            grid[static_cast<int>(i)][l] = l < map.map_dim ? static_cast<float>(coords[static_cast<size_t>(l) + 1]) : 0.1f;
    }
    return 0;
}

// An existing target of ssl: a data frame of `fields` float fields, each at
// least `records` long. 0, -203, -209.
int check_layer_target(root_handle root, const char *path, int fields, int records, data_frame &out)
{
    data_frame target;
    int code = open_data_frame(root, path, 0, target);
    if (code == ERR_TYPE_OR_USAGE)
        return ERR_LENGTH_MISMATCH;
    if (code != 0)
        return code;
    if (target.count() != fields)
        return ERR_LENGTH_MISMATCH;
    for (int c = 0; c < target.count(); c++) {
        if (target.fields[c]->type != TYPE_FLOAT)
            return ERR_DATA_TYPES;
        if (target.fields[c]->count < records)
            return ERR_LENGTH_MISMATCH;
    }
    out = target;
    return 0;
}

}  // namespace

int cmd_psl(const method_call &call)
{
    std::string map_path, weights_out, grid_out;
    int32_t layer = 0, dim = 0;
    if (get_string_option(call.line, "-s", map_path) != 0 || get_int_option(call.line, "-l", &layer) != 0)
        return ERR_BAD_PARAMETERS;
    const bool with_weights = get_string_option(call.line, "-wout", weights_out) == 0;
    const bool with_grid = get_string_option(call.line, "-dout", grid_out) == 0;
    if (!with_weights && !with_grid)
        return ERR_BAD_PARAMETERS;
    get_int_option(call.line, "-dim", &dim);
    map_view map;
    int code = read_map(call.root, map_path.c_str(), map);
    if (code != 0)
        return code;
    if (dim == 0)
        dim = map.map_dim;
    const std::vector<int32_t> neurons = layer_neurons(map, layer);
    if (neurons.empty())
        return ERR_BAD_PARAMETERS;
    data_frame weight_frame;
    if ((code = som_weight_fields(call.root, map_path.c_str(), weight_frame)) != 0)
        return code;
    const int e = weight_frame.count();
    name_entry *const *fields = weight_frame.data();
    const int rows = static_cast<int>(neurons.size());
    // A typed -dim sizes the grid and the -dout frame's fields.
    if (!request_fits(dim, field_entry_bytes + 2.0 * sizeof(float) * rows))
        return ERR_NO_MEMORY;
    float_matrix weights = alloc_float_matrix(rows, e);
    float_matrix grid = alloc_float_matrix(rows, dim);
    if (!weights || !grid)
        return ERR_NO_MEMORY;
    for (int i = 0; i < rows; i++) {
        const int32_t record = record_of(map, neurons[static_cast<size_t>(i)]);
        if (record < 0)
            return ERR_LENGTH_MISMATCH;
        for (int c = 0; c < e; c++)
            weights[i][c] = static_cast<const float *>(fields[c]->data)[record];
    }
    const float spread = weight_spread(weights, rows, e);
    if ((code = lattice_grid(map, neurons, dim, grid)) != 0)
        return code;
    scale_grid(grid, rows, dim, spread);
    if (with_weights && (code = create_float_frame(call.root, weights_out.c_str(), e, rows)) != 0)
        return code;
    if (with_grid && (code = create_float_frame(call.root, grid_out.c_str(), dim, rows)) != 0)
        return code;
    if (with_grid && (code = write_frame_rows(call.root, grid_out.c_str(), grid, rows, dim)) != 0)
        return code;
    if (with_weights && (code = write_frame_rows(call.root, weights_out.c_str(), weights, rows, e)) != 0)
        return code;
    return 0;
}

int cmd_ssl(const method_call &call)
{
    std::string map_path, source_path, target_path;
    int32_t layer = 0;
    if (get_string_option(call.line, "-s", map_path) != 0 || get_string_option(call.line, "-sset", source_path) != 0 ||
        get_string_option(call.line, "-sout", target_path) != 0 || get_int_option(call.line, "-l", &layer) != 0)
        return ERR_BAD_PARAMETERS;
    map_view map;
    int code = read_map(call.root, map_path.c_str(), map);
    if (code != 0)
        return code;
    data_frame source;
    if ((code = open_data_frame(call.root, source_path.c_str(), input_frame_checks, source)) != 0)
        return code;
    const int m = source.count();
    name_entry *existing = nullptr;
    code = find_entry(call.root, target_path.c_str(), &existing);
    if (code == ERR_NOT_FOUND)
        code = create_float_frame(call.root, target_path.c_str(), m, map.neuron_count);
    if (code != 0)
        return code;
    data_frame target;
    if ((code = check_layer_target(call.root, target_path.c_str(), m, map.neuron_count, target)) != 0)
        return code;
    const std::vector<int32_t> neurons = layer_neurons(map, layer);
    if (static_cast<int>(neurons.size()) != source.records)
        return ERR_BAD_PARAMETERS;
    float_matrix rows = frame_rows(source);
    if (!rows)
        return ERR_NO_MEMORY;
    for (int i = 0; i < source.records; i++) {
        const int32_t record = record_of(map, neurons[static_cast<size_t>(i)]);
        if (record < 0)
            return ERR_LENGTH_MISMATCH;
        for (int c = 0; c < m; c++)
            static_cast<float *>(target.fields[c]->data)[record] = rows[i][c];
    }
    return 0;
}

}  // namespace ril
