// Pieces of the perceptron words that tests reach directly.
#pragma once

#include <stdint.h>

namespace ril {

// fbp's check of the layer whose activations it writes: 0 when layer lies in
// 0 .. last; else it prints why and answers -3. The option reader refuses
// signs, so a layer below 0 only comes from callers other than the line.
int check_output_layer(int32_t layer, int last);

}  // namespace ril
