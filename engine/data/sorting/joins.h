// Key-based record operations: sort, ijoin, join, joinind and uniq.
//
// A key frame is a data frame whose fields are the keys, compared in member
// order; record i of a key frame describes record i of the frame it keys.
// Two key frames matched against each other need the same number of fields
// (-451 otherwise, or when they have none) and the same type at every
// position (-209).
#pragma once

#include "ril.h"

namespace ril {

// uniq flags.
constexpr int UNIQ_AUTO_NAMES = 1;  // classes named 0, 1, ...
constexpr int UNIQ_NO_FIELD_NAMES = 2;

// All pairs with equal keys; with ordered set the key frames are taken as
// already sorted.
int join_frames(root_handle root, const char *d1, const char *d2, const char *k1, const char *k2,
                const char *target, int ordered);

}  // namespace ril
