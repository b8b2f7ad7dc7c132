// A trained perceptron as it outlives its training command (a network frame)
// and the error curves of a training run (an error frame), and the reader of
// the network shape options "-net" and "-types".
//
// Network frame: a frame of usage 99 whose members stand in this order:
//   "Neurons"      int, L + 3: L, the input dimension, the output dimension,
//                  then the neuron count of each layer from layer 0
//   "Types"        int, L: activation type per layer (0 sigmoid, 1 linear, 2 tanh)
//   "Connections"  int, L: 1 full, 0 one-to-one (only layer 0)
//   "Weights0" ... float, n * (m + 1) per layer: neuron by neuron, inputs, then bias
// Error frame: a data frame of "TrainError" and, when the run has them,
// "TestError", "ValidError" and "dBias", one value per recorded epoch.
#pragma once

#include <stdint.h>

#include <vector>

#include "numeric/perceptron.h"
#include "ril.h"

namespace ril {

// Stores the network at path. 0; -100 when the path exists; -2; or the first
// failing insertion's code (the fields inserted before it stay).
int store_network(root_handle root, const mlp_network &network, const char *path);

// Rebuilds the network stored at path through build_network (which draws
// random weights) and copies the stored weights over. 0; the lookup's code
// when nothing has the path; -118 for an entry that is not a well-formed
// network frame (nothing is drawn then); -2.
int load_network(root_handle root, mlp_network &out, const char *path);

// An error frame at path of count values per curve; test, valid and bias
// may be null and are then left out. 0; -100 when the path exists; -2; or
// the first failing insertion's code (the fields inserted before it stay).
int store_error_frame(root_handle root, const char *path, const float *train, int count, const float *test,
                      const float *valid, const float *bias);

// Reads "-net L n0 .. n(L-1)" and "-types t0 .. t(L-1)" from a method line.
// 1 when the line has no word equal to "-net"; -3 for a malformed list (L
// outside 1 .. 50, counts that are not whole numbers of at least 1 or do not
// all stand within the line's first 59 words, "-types" not followed by L
// words); else 0 with the layer count, the counts and the types (l...
// linear, t... tanh, anything else sigmoid; all sigmoid without "-types").
int parse_network_option(const char *line, int *layer_count, std::vector<int32_t> &neurons,
                         std::vector<int32_t> &types);

}  // namespace ril
