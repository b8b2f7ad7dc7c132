// Class data: frames of usage 200 whose members are classes, int vectors of
// usage 201 holding 0-based record numbers in any order, repeats allowed, an
// empty class having count 0 and no vector. The class number of a class is
// its position among the members of its class data.
//
// Copying and combining class data without looking at record values. The
// map code and the macro-driven runs call copy_cldata and copy_class; the
// class-data set words call class_set_operation once per pair of classes.
// Every function answers 0 or a negative result code.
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

// ---- Handlers of the class-data words ------------------------------------

// Toggles id in the class: removes its last occurrence, or appends it when
// it is absent or when append_always is set.
int cmd_updcl(root_handle root, const char *class_path, int32_t id, int append_always);
// Adds shift to every element of every class of c, or of a copy made at cout.
// -1200 when a result leaves the int32 range (nothing is copied or changed).
int cmd_shftcld(root_handle root, const char *c, const char *cout, int32_t shift);
// Composes two groupings: the elements of c1's classes are class numbers of
// c2; each class of cout joins the classes of c2 its c1 class names. -1200
// for an element that is no class number of c2 (before cout is made).
int cmd_mergecld(root_handle root, const char *c1, const char *c2, const char *cout);
// For each class of c2, the c1 class numbers holding each of its elements,
// in scan order (with first set, only the first per element).
int cmd_findcl(root_handle root, const char *c1, const char *c2, int first, const char *cout);
// The distinct elements of every class, in the order of first occurrence.
int cmd_uniqcl(root_handle root, const char *c, const char *cout);
// A class of the ascending positions where the expression is > 0, inserted
// into cout (made when missing) in place of a class of the same name.
int cmd_selcl(root_handle root, const char *cout, const char *clout, const char *expression,
              int verbose);
// Links the classes of c whose expression value is > 0 into the new class
// data cout (the entries themselves, shared by both); with empty_others set
// the other classes get an empty class of the same name.
int cmd_selcld(root_handle root, const char *c, const char *cout, const char *expression,
               int empty_others, int verbose);

}  // namespace ril
