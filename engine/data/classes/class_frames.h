// Class data against the records of data frames: records assigned to the
// classes of their nearest records (bmucl). Class elements are 0-based
// record numbers of the frame given with the command.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// For each record of d2, the classes of c1 holding its nearest records of d1
// (city-block distance; ties within 1e-10 give every tied class), as the
// record number plus offset in a class of the same name of the new cout.
int nearest_record_classes(root_handle root, const char *c1, const char *d1, const char *d2,
                           const char *cout, int32_t offset);

}  // namespace ril
