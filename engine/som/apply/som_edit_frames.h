// Frames shared by editing and imputation: the reference frame ("-eref")
// whose values identify the written records, and output fields made with a
// known number of rows and filled afterwards.
#pragma once

#include <cstdint>
#include <string>

#include "data/frames/data_frame.h"
#include "ril.h"

namespace ril {

struct som_training_state;

// The fields of a reference frame, valid for the current command only.
struct som_reference {
    data_frame frame;
};

// Looks up the reference frame (any usage). `empty_code` when it has no
// fields; -209 for a field that is not an int, float or string field; -203
// for a field holding fewer than `records` values; lookup codes.
int find_reference_fields(root_handle root, const std::string &name, int32_t records, int empty_code,
                          som_reference &out);

// Inserts into `frame` one zeroed field per reference field (same name and
// type) with `rows` items. 0 or the first insertion's code.
int insert_reference_fields(root_handle root, const std::string &frame, const som_reference &reference,
                            int32_t rows);

// Inserts into `frame` a float field `name` of `rows` items all `value`.
// 0 or the insertion's code.
int insert_filled_float_field(root_handle root, const std::string &frame, const std::string &name,
                              int32_t rows, float value);

// The members of a data frame made by this command into out; false when it
// no longer holds `count` of them (at least one).
bool made_frame_members(root_handle root, const std::string &frame, int count, data_frame &out);

// The neuron of layer `layer` nearest to the complete record x, descending
// from the root (a target on layer 0 is the root itself).
int32_t nearest_from_root(som_training_state &state, int layer, const float *x);

}  // namespace ril
