// Classification of records with a trained map ("somcl", "somtr -cout") and
// the reverse look-up from records to the neurons of one layer through such a
// classification.
//
// A classification builds its own working tree from the map's counts and a
// set of weight fields, so it works on any map: trained in this run, in
// training, or read from a map file. Nothing of that tree outlives the call.
#pragma once

#include <cstdint>
#include <vector>

#include "ril.h"

namespace ril {

struct som_record;

// The distance of a descent: the squared Euclidean distance with early stop
// (partial_sq_distance), or with skip_missing set the missing-aware distance
// that leaves out record values within 1e-10 of missing_code.
struct som_distance {
    int skip_missing = 0;
    float missing_code = 0.0f;
};

// Per neuron (in neuron-number order) the records a classification put into
// it, ascending. lists[n] is a malloc block of counts[n] values, or null for
// an empty class; blocks still held here are freed with the record.
struct som_class_lists {
    std::vector<int32_t> counts;
    std::vector<int *> lists;

    som_class_lists() = default;
    ~som_class_lists();
    som_class_lists(const som_class_lists &) = delete;
    som_class_lists &operator=(const som_class_lists &) = delete;
};

// Classifies records 0 .. record_count - 1 of `data_fields` (`field_count`
// int or float fields of at least record_count values) by descending the
// map's tree from the root: on every layer below the root a record goes to the
// nearest member of the search set of the neuron it reached on the layer
// above (ties keep the earlier member). `weight_fields` holds field_count
// float fields of at least neuron_count values, field j giving weight j.
// Fills `out` with map->neuron_count classes; every record is listed once on
// every layer 1 .. layer_count - 1 (a one-layer map assigns nothing).
// 0; -1 (the map has no neurons); -203 (a weight field that is not a float
// field of neuron_count values); -913 (a data field neither int nor float);
// -2; the tree builder's codes for a map whose counts make no tree.
int classify_with_tree(const som_record *map, name_entry *const *weight_fields,
                       name_entry *const *data_fields, int field_count, int32_t record_count,
                       const som_distance &distance, som_class_lists &out);

// Classifies the data frame `data_path` with the map `map_path` and creates
// the class data `cout_path` of neuron_count classes "neuron_<n>" ("somcl",
// "somtr -cout"). `weight_path` (may be null) names a frame whose fields
// replace the map's weight frame; `distance` says whether values equal to a
// missing-data code are left out; with `top` the class "neuron_0" lists every
// record. R = 0 answers 0 and creates nothing. 0; lookup codes; -451 (field
// counts differ or are 0); -203; -913; -1; -2; the creator's codes.
int classify_data_frame(root_handle root, const char *map_path, const char *weight_path, const char *data_path,
                        const char *cout_path, const som_distance &distance, int top);

// For each of `count` record indexes, out[i] := the number of the neuron of
// layer `layer` whose class in the class data `cldata_path` holds records[i]
// (classes in neuron order, the first class holding it wins), or -1 when no
// class of that layer holds it. O(count + the layer's class sizes).
// 0; lookup codes of the map and the class data; -1 when the class data does
// not hold exactly neuron_count classes; -2.
int layer_neuron_of_records(root_handle root, const char *map_path, const char *cldata_path,
                            int layer, const int32_t *records, int32_t count, int32_t *out);

}  // namespace ril
