// The work behind the fuzzy words: a fuzzy structure S is the frame S
// (usage 99) holding the frame S.sets (99) of sets (data/fuzzy_sets.h), the
// data frame S.ranges (100) whose float fields "min" and "max" give the range
// in their item 0, and the graphic structure S.grp that draws the sets.
//
// Sets are placed in position order. Locked sets form one family: each set's
// feet lie on its neighbours' inner points, and moving an inner point pushes
// the neighbours along.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "ril.h"

namespace ril {

// The members of S.sets in order (a copy: the frame's array moves when a
// member is added). The lookup's code.
int read_fuzzy_sets(root_handle root, const char *name, std::vector<name_entry *> &sets);

// mkfz: makes S, S.sets, S.ranges (min 0, max 1) and S.grp (a vector
// structure of one subgraph with an absolute sub-axis along x from 0 to 1).
// With a field, the range becomes the field's minimum and maximum and the
// sub-axis reads them; a field that is missing (-104), no field (-118) or
// holds texts (-209) is refused with a line before anything is made. An
// existing S: 0 and nothing done.
int fuzzy_create(root_handle root, const char *name, const char *field);

// addfzs: a set of type t (2, 3, 4 or 8) with its parameters 0.
int add_fuzzy_set(root_handle root, const char *name, const char *set, int type);

// initfz: places every set (or only the set named, when set is not null)
// evenly over the range; locked, places the whole family. -731 for a set
// whose item count does not fit its type.
int init_fuzzy_sets(root_handle root, const char *name, const char *set, bool lock);

// setfzs for one item: p_index of the set := value, then the set is kept in
// order (points pushed 0.01 apart, or a hundredth of the structure's range
// where that is below 1) and, locked, its neighbours pushed and the feet
// shared. -735 with a line for an index the set has not or may not move.
int set_fuzzy_point(root_handle root, const char *name, const char *set, int64_t index, float value,
                    bool lock);

// setfzs: reads every item "index=value" of list (values as numbers are
// written everywhere, "3e-05" too), then applies them one by one. -5 for a
// list over 255 characters; -3 with a line for a malformed item; any
// refusal leaves every set as it was.
int set_fuzzy_points(root_handle root, const char *name, const char *set, const char *list, bool lock);

// getfzpnt: the parameter nearest to *value among the points a user may
// grab; *value, set_name and *index receive it. -733 when there is none.
int nearest_fuzzy_point(root_handle root, const char *name, float *value, std::string &set_name,
                        int *index, bool lock);

}  // namespace ril
