// How much of its training a map still carries, for the words that continue
// a stepwise training or apply a map in training to its data.
#pragma once

#include "ril.h"

namespace ril {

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

// Looks up the map `map_path` with how much of its training it carries, for
// such a word. 0; the codes of get_som_record; -909 for a map without a
// training state.
int find_map_in_training(root_handle root, const char *map_path, som_record **map, som_work *work);

}  // namespace ril
