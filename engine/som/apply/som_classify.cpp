// Classification with a map: every record descends a working tree built from
// the map's counts and weights, and each neuron collects the records that
// reached it on its layer.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/frames/data_frame.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "som/apply/classify.h"
#include "som/map/som_record.h"
#include "som/training/som_search_core.h"
#include "som/training/som_training.h"

namespace ril {

// Frees the lists still held when the record goes away, which covers a classification that fails
// after allocating some of them. Null entries are harmless to free, so a caller that has handed
// the lists on sets them to null first.
som_class_lists::~som_class_lists()
{
    for (int *list : lists)
        std::free(list);
}

namespace {

// Records read into row-major floats at a time: the fields are walked inside
// a band so the reads stay sequential per field.
constexpr int32_t band_records = 1024;

// A field without data fails this test whatever its type, so check_data_fields reports it as a
// type error, not as a length error.
bool numeric_field(const name_entry *field)
{
    return field && (field->type == TYPE_INT || field->type == TYPE_FLOAT) && field->data;
}

// Transposes one band: field j fills column j, so with width 3 the value of field 1 for the band's
// record 2 lands in rows[2 * 3 + 1] = rows[7]. A type other than int is read as float, so
// check_data_fields must have passed first. Ints beyond 2^24 may round on conversion.
void read_band(name_entry *const *fields, int width, int32_t first, int32_t count, float *rows)
{
    for (int j = 0; j < width; j++) {
        float *out = rows + j;
        if (fields[j]->type == TYPE_INT) {
            const int32_t *in = static_cast<const int32_t *>(fields[j]->data) + first;
            for (int32_t r = 0; r < count; r++, out += width)
                *out = static_cast<float>(in[r]);
        } else {
            const float *in = static_cast<const float *>(fields[j]->data) + first;
            for (int32_t r = 0; r < count; r++, out += width)
                *out = in[r];
        }
    }
}

// Nearest of the candidates: the first in full, each further one against the
// best so far, taken only when strictly nearer.
int32_t nearest_candidate(const som_tree &tree, const int32_t *candidates, int32_t count, const float *x,
                          int width, const som_distance &distance)
{
    float score = 0.0f;
    if (!distance.skip_missing)
        return best_candidate(tree, candidates, count, x, width, &score);
    // Reads candidates[0] unconditionally, so count must be at least 1; the descent loop ensures
    // it by testing search_count first.
    int32_t best = candidates[0];
    int full = 1;
    float best_distance = missing_aware_distance(tree.neurons[best].weights, x, width, 0.0f, &full,
                                                 distance.missing_code);
    for (int32_t i = 1; i < count; i++) {
        int below = 0;
        const float d = missing_aware_distance(tree.neurons[candidates[i]].weights, x, width, best_distance,
                                               &below, distance.missing_code);
        // The distance counts only when the flag is set. A tie leaves it clear, so the earlier
        // candidate stays.
        if (below) {
            best = candidates[i];
            best_distance = d;
        }
    }
    return best;
}

// Fields longer than the neuron count pass. Ints are refused here, unlike in the data fields.
int check_weight_fields(name_entry *const *fields, int count, int32_t neurons)
{
    for (int j = 0; j < count; j++)
        if (!fields[j] || fields[j]->type != TYPE_FLOAT || fields[j]->count < neurons || !fields[j]->data)
            return ERR_LENGTH_MISMATCH;
    return 0;
}

// Fields are judged in order, type before length, so a field that is both non-numeric and short
// answers with the type error.
int check_data_fields(name_entry *const *fields, int count, int32_t records)
{
    for (int j = 0; j < count; j++) {
        if (!numeric_field(fields[j]))
            return ERR_SOM_DATA_TYPE;
        if (fields[j]->count < records)
            return ERR_LENGTH_MISMATCH;
    }
    return 0;
}

// Per layer 1 .. last, the neuron each record reached (layer-major).
int descend_records(const som_tree &tree, int layers, name_entry *const *data, int width, int32_t records,
                    const som_distance &distance, std::vector<int32_t> &reached, std::vector<int32_t> &counts)
{
    const size_t per_layer = static_cast<size_t>(records);
    try {
        // One slot per record for each layer below the root, -1 until a record gets there. With 3
        // layers and 5 records that makes 10 slots, and record 3 on layer 2 uses slot (2 - 1) * 5
        // + 3 = 8.
        reached.assign(per_layer * static_cast<size_t>(layers - 1), -1);
        std::vector<float> rows(static_cast<size_t>(band_records) * static_cast<size_t>(width));
        for (int32_t first = 0; first < records; first += band_records) {
            // The last band may be short: 2500 records go as 1024, 1024 and 452.
            const int32_t count = std::min(band_records, records - first);
            read_band(data, width, first, count, rows.data());
            for (int32_t i = 0; i < count; i++) {
                const float *x = rows.data() + static_cast<size_t>(i) * static_cast<size_t>(width);
                const som_neuron *at = &tree.neurons[0];
                // Each step searches the set of the neuron reached so far, then moves to the
                // winner. An empty search set ends the descent early and leaves the record's
                // deeper slots at -1.
                while (at->search_count > 0) {
                    const int32_t best = nearest_candidate(tree, at->search_set, at->search_count, x, width, distance);
                    at = &tree.neurons[best];
                    reached[static_cast<size_t>(at->layer - 1) * per_layer + static_cast<size_t>(first + i)] = best;
                    // Counted during the descent so that the caller can allocate each list at its
                    // exact size before filling it.
                    counts[static_cast<size_t>(best)]++;
                    // Stops on the last layer even if that neuron has a search set, since
                    // `reached` has no slots beyond it.
                    if (at->layer >= layers - 1)
                        break;
                }
            }
        }
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    } catch (const std::length_error &) {
        // A vector asked for more elements than it can ever hold throws length_error instead of
        // bad_alloc; both answer as lack of memory.
        return ERR_NO_MEMORY;
    }
    return 0;
}

}  // namespace

// Works in two passes: descend_records notes where each record went and counts the classes, then
// the lists are allocated and filled from those notes. `out` must come in without lists, because
// assigning it overwrites the pointers without freeing them. After a failure it may hold part of
// the lists, which its destructor frees.
int classify_with_tree(const som_record *map, name_entry *const *weight_fields,
                       name_entry *const *data_fields, int field_count, int32_t record_count,
                       const som_distance &distance, som_class_lists &out)
{
    if (map->neuron_count <= 0)
        return ERR_GENERAL;
    if (field_count < 1 || record_count < 0)
        return ERR_LENGTH_MISMATCH;
    int code = check_weight_fields(weight_fields, field_count, map->neuron_count);
    if (code == 0)
        code = check_data_fields(data_fields, field_count, record_count);
    if (code != 0)
        return code;

    som_tree tree;
    code = build_som_tree(&tree, map->layer_count, map->map_dim, map->topology);
    if (code != 0)
        return code;
    // The weight fields were checked against, and the class arrays are sized by, the map's neuron
    // count, while the descent indexes by tree neuron. Both must agree or those indexes could run
    // past the arrays.
    if (tree.total != map->neuron_count)
        return ERR_LENGTH_MISMATCH;
    code = load_tree_weights(weight_fields, field_count, &tree);
    if (code != 0)
        return code;

    const size_t neurons = static_cast<size_t>(map->neuron_count);
    std::vector<int32_t> reached;
    try {
        out.counts.assign(neurons, 0);
        out.lists.assign(neurons, nullptr);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    if (map->layer_count < 2)
        return 0;  // a lone root assigns no layer
    code = descend_records(tree, map->layer_count, data_fields, field_count, record_count, distance, reached,
                           out.counts);
    if (code != 0)
        return code;

    std::vector<int32_t> filled;
    try {
        filled.assign(neurons, 0);
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    for (size_t n = 0; n < neurons; n++) {
        if (out.counts[n] == 0)
            continue;
        // Empty classes keep their null pointer, so no zero-sized block is requested.
        out.lists[n] = static_cast<int *>(std::malloc(static_cast<size_t>(out.counts[n]) * sizeof(int)));
        if (!out.lists[n])
            return ERR_NO_MEMORY;
    }
    // Layer by layer, records ascending: every class comes out sorted.
    for (size_t at = 0; at < reached.size(); at++) {
        const int32_t n = reached[at];
        if (n < 0)
            continue;
        // Undoes the slot layout: with 5 records, slot 8 gives record 8 % 5 = 3. With no records
        // `reached` is empty, so the division by zero never comes up.
        const int32_t record = static_cast<int32_t>(at % static_cast<size_t>(record_count));
        // `filled` holds the next free position of each class. Every slot written in the descent
        // also raised that class's count, so the list ends exactly full.
        out.lists[static_cast<size_t>(n)][filled[static_cast<size_t>(n)]++] = record;
    }
    return 0;
}

int classify_data_frame(root_handle root, const char *map_path, const char *weight_path, const char *data_path,
                        const char *cout_path, const som_distance &distance, int top)
{
    som_record *map = nullptr;
    int code = get_som_record(root, map_path, &map);
    if (code != 0)
        return code;
    data_frame frame;
    code = open_data_frame(root, data_path, 0, frame);
    if (code != 0)
        return code;

    data_frame weights;
    if ((code = map_weight_frame(root, map_path, weight_path, weights)) != 0)
        return code;
    if (frame.count() != weights.count() || frame.count() == 0)
        return ERR_KEY_COUNT;

    // The first field sets the number of records. A shorter field fails in check_data_fields; the
    // extra values of a longer one are ignored.
    const int32_t records = frame.fields[0]->count;
    if (records == 0)
        return 0;
    som_class_lists classes;
    code = classify_with_tree(map, weights.data(), frame.fields.data(), frame.count(), records, distance, classes);
    if (code != 0)
        return code;

    // The creator takes every list, placed or not.
    code = create_cldata_classes(root, cout_path, map->neuron_count, "neuron_", classes.counts.data(),
                                 classes.lists.data());
    // Must come before the return below: the lists now belong to the creator even if it failed,
    // and the destructor would free them a second time.
    classes.lists.assign(classes.lists.size(), nullptr);
    if (code != 0 || !top)
        return code;

    // The descent starts below the root and so never lists a record in neuron 0; its class is
    // filled here with all of them, 0 to records - 1.
    int *all = static_cast<int *>(scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(records) * sizeof(int)));
    if (!all)
        return ERR_NO_MEMORY;
    for (int32_t r = 0; r < records; r++)
        all[r] = r;
    const std::string root_class = std::string(cout_path) + ".neuron_0";
    code = set_class_indexes(root, root_class.c_str(), records, all);
    // The block is released here only when the class did not accept it.
    if (code != 0)
        scratch_free_all(&command_scratch, all);
    return code;
}

}  // namespace ril
