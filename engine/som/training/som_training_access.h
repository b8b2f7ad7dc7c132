// How much of its training a map still carries, for the words that continue
// a stepwise training or apply a map in training to its data.
#pragma once

#include "ril.h"

namespace ril {

struct som_option_entry;
struct som_option_values;
struct som_record;

enum som_work {
    SOM_WORK_NONE,      // no training state: a map read from a file
    SOM_WORK_BUILT,     // tree and links but no data or neuron vectors ("build", or a start that failed)
    SOM_WORK_LIVE,      // everything a search, a training step, editing or imputation needs
    SOM_WORK_RELEASED,  // the training has ended and released the tree's work
};

// Where a word needs work the map no longer (or never) had, it answers
// ERR_SOM_NO_RECORD (-909, "Tried to access training data that does not exist").
som_work som_training_work(const som_record &map);

// Reads the options of such a word through `table` (count entries) into
// `values` and looks up the map that option `map_option` (a required one)
// names, with how much of its training it carries. 0; -3 for bad options;
// the codes of get_som_record; -909 for a map without a training state.
int read_map_word_options(root_handle root, const som_option_entry *table, int count, int map_option,
                          som_option_values &values, som_record **map, som_work *work);

}  // namespace ril
