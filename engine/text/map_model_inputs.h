// Inputs shared by the model-evaluation words: a numeric data frame, and a
// map with its weight fields and the class data of its neurons.
#pragma once

#include <cstdint>

#include "data/frames/data_frame.h"
#include "ril.h"

namespace ril {

struct som_record;

// A data frame with fields and records (-203) whose fields are all int or
// float (-209) and hold R values each (-203). Lookup codes first.
int get_numeric_frame(root_handle root, const char *path, data_frame &out);

struct map_model {
    som_record *map = nullptr;
    data_frame weights;  // data_dim float fields, neuron n at record n
    data_frame classes;  // one class per neuron, in neuron order
};

// The map, its weight fields and its class data for data of data.count()
// fields: -203 when the weight fields differ in number, the map has one
// layer, or the classes differ from the weight records or the neurons.
int get_map_model(root_handle root, const char *som, const char *c, const data_frame &data, map_model *out);

// The members of neuron n's class (count 0 for an empty class).
const int32_t *class_members(const map_model &model, int32_t n, int32_t *count);

// Whether an entry exists at path.
bool entry_exists(root_handle root, const char *path);

// printf to stdout, flushed at once (reports of the evaluation words).
void report(const char *format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ril
