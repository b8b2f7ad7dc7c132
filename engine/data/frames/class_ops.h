// Class data: frames of usage 200 whose members are classes, int vectors of
// usage 201 holding 0-based record numbers in any order, repeats allowed, an
// empty class having count 0 and no vector. The class number of a class is
// its position among the members of its class data.
//
// Copying and combining class data without looking at record values. The
// map code and the macro-driven runs call copy_cldata and copy_class; the
// class-data set words call class_set_operation once per pair of classes.
// Every function answers 0 or a negative result code; memory exhaustion
// throws std::bad_alloc, which the executor answers with -2.
#pragma once

#include "ril.h"

namespace ril {

// class_set_operation's operation.
constexpr int CLASS_INTERSECTION = 0;
constexpr int CLASS_UNION = 1;
constexpr int CLASS_SYMMETRIC_DIFFERENCE = 2;

// A new class data `target` holding a copy of every class of `source` under
// the same names, in member order. -100 when target exists (nothing copied);
// lookup codes of source; the first failing insertion ends the copy (classes
// copied so far stay).
int copy_cldata(root_handle root, const char *source, const char *target);

// A copy of the class at class_path inserted as cldata.new_name, or at the
// plain path new_name when cldata is null.
int copy_class(root_handle root, const char *class_path, const char *cldata, const char *new_name);

// Two classes taken as multisets of record numbers: intersection, union or
// symmetric difference, stored in descending order as a new class at clout
// (the frames above it are made as class data; an existing class gives
// -100). Both inputs are sorted ascending in place first, except cl2 when
// cl1 is empty and the operation is the intersection. With one side empty
// the union and the difference are the other side in ascending order.
int class_set_operation(root_handle root, const char *clout, const char *cl1, const char *cl2,
                        int operation);

// class_set_operation over every pair of equally named classes of two class
// data, results into the class data cout. Defined with the class statistics.
int cldata_set_operation(root_handle root, const char *cout, const char *c1, const char *c2,
                         int operation);

// For each class of c2, the c1 class numbers holding each of its elements,
// in scan order (with first set, only the first per element).
int find_element_classes(root_handle root, const char *c1, const char *c2, int first,
                         const char *cout);
// The distinct elements of every class, in the order of first occurrence.
int unique_class_elements(root_handle root, const char *c, const char *cout);

}  // namespace ril
