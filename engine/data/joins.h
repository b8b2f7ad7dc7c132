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

// Copies data to target (unless they are the same text: then in place) and
// reorders the target's records by the key frame; direction 1 or -1.
int cmd_sort(root_handle root, const char *key_frame, const char *data_frame, const char *target,
             int direction);
// One-to-one join: every record pairs with at most one of the other frame.
int cmd_ijoin(root_handle root, const char *d1, const char *d2, const char *k1, const char *k2,
              const char *target);
// All pairs with equal keys; with ordered set the key frames are taken as
// already sorted.
int cmd_join(root_handle root, const char *d1, const char *d2, const char *k1, const char *k2,
             const char *target, int ordered);
// The paired record numbers as classes "0" (of k1) and "1" (of k2).
int cmd_joinind(root_handle root, const char *k1, const char *k2, const char *cldata, int first);
// One class per record of k1 ("0", "1", ...) holding the matching records of k2.
int cmd_joinind_full(root_handle root, const char *k1, const char *k2, const char *cldata);
// One class per distinct key of the frame's records.
int cmd_uniq(root_handle root, const char *frame, const char *cldata, int flags);

}  // namespace ril
