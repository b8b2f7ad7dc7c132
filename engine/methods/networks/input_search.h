// Input search: for a wanted output vector, a randomised descent that
// sometimes accepts worse inputs finds input vectors in the unit cube whose
// network output comes close to it.
#pragma once

#include <stdint.h>

#include <vector>

#include "numeric/perceptron.h"
#include "ril.h"

namespace ril {

// One search from x uniform in [0, 1) over sweeps sweeps; the best input and
// its output (m then k values) into best. wanted has the network's k outputs.
void search_inputs(mlp_network &network, const float *wanted, int32_t sweeps, float phi, std::vector<float> &best);

// inputsearch: P searches on the network at network_path for the outputs
// wanted by the first record of the data frame at wanted_path; their best
// records into the new data frame output_path, fields "input1" .. "inputm"
// then "output1" .. "outputk" of P values. In this order: -100 when the
// output path exists; the wanted frame's lookup code (-104, -118, -209,
// -203); "Network not found." and the network's lookup code; -203 when the
// wanted frame has no record or fewer fields than the network has outputs,
// -209 when one of those is a string field; the output frame's code; -2.
// Nothing is created before the last two steps.
int input_search(root_handle root, const char *network_path, const char *wanted_path, const char *output_path,
                 int32_t searches, int32_t sweeps, float phi);

}  // namespace ril
