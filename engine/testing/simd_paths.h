// Runs a piece of a test on every vector path the processor has
// (kernel/platform/simd_path.h), the narrowest first, whatever RIL_SIMD says,
// and puts RIL_SIMD's choice back after.
#pragma once

#include <functional>
#include <string>

#include "kernel/platform/simd_path.h"

namespace ril {

void on_every_simd_path(const std::function<void(simd_path path)> &run);

// "on the avx2 path", for a test's failure messages.
std::string on_path(simd_path path);

}  // namespace ril
