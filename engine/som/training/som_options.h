// Options of the training words "som" and "somtr", their defaults, and the
// training driver.
#pragma once

#include <memory>
#include <string>

#include "ril.h"

namespace ril {

struct som_record;
struct som_training_state;

// Modes of parse_somtr_options.
constexpr int SOM_MODE_ALL = 0;
constexpr int SOM_MODE_BUILD = 1;
constexpr int SOM_MODE_TRAIN = 2;
constexpr int SOM_MODE_HELP = 3;

// Names given to the training are at most this long (-910 beyond).
constexpr int som_max_name_length = 79;

// Writes the defaults of the training state and, when it has one, of its
// options record. The only place the defaults live.
void set_som_defaults(som_training_state *state);

// Reads every token after the command word (the token cursor stands on the
// word). `map_name` receives "-sout"; `mode` one of SOM_MODE_*. "-h" appends
// the usage text to the reply and stops reading. 0, -3 (a missing or
// malformed value), -910 (an unknown token, a name over 79 characters), -2.
int parse_somtr_options(som_training_state *state, std::string &map_name, int *mode,
                        ret_buffer **reply);

// A new map record with a training state holding the defaults, and with an
// options record when `with_options` ("som", "somtr"). Null when memory runs
// out.
std::unique_ptr<som_record> new_training_record(bool with_options);

// Makes the map entry `map_name` for the record, which from then on owns it
// (`owned` lets go); on failure `owned` keeps it. insert_struct's codes.
int insert_map_entry(root_handle root, const std::string &map_name, std::unique_ptr<som_record> &owned);

// The map's shape in the training state: 1 or more layers, a dimension from
// 1 to lattice_max_dim, a known topology, and a tree whose numbering fits in
// 32 bits. 0 or -3.
int check_map_shape(const som_training_state &state);

// Builds the training state's tree for a new map record and gives the record
// the numbering and shape from it. 0, or the codes of tssom_build_tree (-905
// also when memory runs out).
int build_map_tree(som_record *record);

// The end of every training: frees the neurons' mean sums, writes the weight
// frame "<map_name>_W" and gives the record the trained map's shape and data
// width. 0 or an error code.
int store_trained_map(root_handle root, som_record *record, const std::string &map_name);

// The driver of "som" and "somtr": makes the map entry, builds the tree,
// copies the data and trains. 0 or an error code.
int run_somtr(root_handle root, ret_buffer **reply);

// Ends a training whose layers are all trained ("som" without "-stop", and
// "somcont"): the spreads, editing and imputation outputs chosen at training
// time, the weight frame "<map_name>_W", the record's counts; then the tree's
// work and the training's copies are released. 0 or an error code.
int finish_som_training(root_handle root, som_record *record, const std::string &map_name);

}  // namespace ril
