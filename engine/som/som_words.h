// The handlers of the map words in the module's table: each reads its
// options through the token cursor and runs the word.
#pragma once

#include "ril.h"

namespace ril {

int somtr_word(root_handle root, ret_buffer **reply);     // training, then "-cout"
int somcl_word(root_handle root, ret_buffer **reply);     // classification
int smhsom_word(root_handle root, ret_buffer **reply);    // smoothing over the lattice
int somproj_word(root_handle root, ret_buffer **reply);   // projection between neighbours
int calcumat_word(root_handle root, ret_buffer **reply);  // U-matrix
int somlayer_word(root_handle root, ret_buffer **reply);  // layer of every neuron
int somindex_word(root_handle root, ret_buffer **reply);  // lattice coordinates of every neuron
int somgrid_word(root_handle root, ret_buffer **reply);   // scaled lattice coordinates
int somsprd_word(root_handle root, ret_buffer **reply);   // growing classes over the lattice
int somstep_word(root_handle root, ret_buffer **reply);   // one more layer of a stepwise training
int somcont_word(root_handle root, ret_buffer **reply);   // the rest of a stepwise training
int impute_word(root_handle root, ret_buffer **reply);    // imputation with a map in training
int edit_word(root_handle root, ret_buffer **reply);      // editing with a map in training

}  // namespace ril
