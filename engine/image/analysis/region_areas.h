// uasd: the distribution of region areas of a grey image segmented at one
// threshold.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// A float vector at `out` of w*h + 1 elements: element s counts the regions
// of exactly s pixels (element 0 is 0). 0; the lookup's or the insert's
// code; -2 when the vector would exceed an entry's count.
int region_area_counts(root_handle root, const char *in, const char *out, int32_t threshold);

}  // namespace ril
