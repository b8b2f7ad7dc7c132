// Tables of distances written into the name space: every record (or class
// member) of one frame against every record of another ("dist"), and every
// record of a frame against every class of a class data ("cldist").
#pragma once

#include "ril.h"

namespace ril {

// dist modes.
constexpr int DIST_EUCLIDEAN = 0;
constexpr int DIST_HAMMING = 1;
constexpr int DIST_EDIT = 2;  // of the string field named by lev

// Most classes cldist tracks (one bit each in a record's mask).
constexpr int cldist_max_classes = 32;
// The frame of class means cldist makes in its group-average mode.
constexpr const char *class_avg_frame = "/_class_avg";

// One field per row ("0", "1", ...) of one value per column into dout (made
// when missing): float Euclidean distances, or int Hamming or edit
// distances; with cl2 also the int field "inds" of the column records.
// dmin, davg and dmax (may be null) name one-value fields of the summaries.
// -210 for a frame without fields; -203 for field counts that differ (not in
// the edit mode) or summaries of an empty table; -450 for fields the mode
// cannot compare; -104 for a lev name not found; -208 for a class member
// outside its frame's records. These come before dout is made.
int record_distance_table(root_handle root, const char *d1, const char *d2, const char *cl1,
                          const char *cl2, const char *dout, const char *dmin, const char *davg,
                          const char *dmax, int mode, const char *lev);

// One float field per class (named as the class) of one value per record of
// d into dout (made when missing): the distance to the nearest member
// (single linkage) or to the class mean. With local each distance is at
// most the class's separation from the other classes. dmax (a data frame,
// made when missing) gets one value per class, fmin the smallest separation.
// -210 for a frame without fields, -260 for more than 32 classes, -208 for
// a member outside the records, -203 for class means of another field count.
int distances_to_classes(root_handle root, const char *d, const char *c, const char *dout,
                         const char *dmax, const char *fmin, int single_linkage, int local);

}  // namespace ril
