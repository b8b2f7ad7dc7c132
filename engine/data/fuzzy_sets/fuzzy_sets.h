// Fuzzy sets: how a set is kept, the four membership functions and the
// fuzzifying of values. The fuzzy command module places the sets; the
// graphics draw them and the image commands fuzzify with them, so the
// arithmetic here is the one definition all of them share.
//
// A set is a float field (usage 101) of t + 1 items: item 0 holds the type
// code t, items 1 .. t the parameters p0 .. p(t-1):
//   2  Gaussian              p0 centre, p1 width
//   3  triangular            p0 left foot, p1 peak, p2 right foot
//   4  trapezoidal           p0 left foot, p1, p2 shoulders, p3 right foot
//   8  smoothed trapezoidal  p0 .. p6 ascending break points, p7 the height h
//                            of the intermediate shoulders
// The sets of a structure S are the members of the frame "S.sets", in the
// order they were added.
//
// The membership functions take x as a 32-bit float and the parameters from
// item 1 of the set; every comparison is made on the values widened to double,
// the arithmetic runs in double and the degree is rounded to float once.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

constexpr int FUZZY_GAUSS = 2;
constexpr int FUZZY_TRIANGLE = 3;
constexpr int FUZZY_TRAPEZOID = 4;
constexpr int FUZZY_SMOOTHED_TRAPEZOID = 8;

// The height of the intermediate shoulders that placing gives a smoothed
// trapezoid.
constexpr float fuzzy_default_height = 0.05f;

// Item 0 of a float field (usage 101) truncated to an int: the code the set
// claims. 0 for any other entry, an empty field, and an item 0 that is not a
// finite number in the int range.
int fuzzy_type_code(const name_entry *set);

// The type of a set that can be read as one: 2, 3, 4 or 8 when the field
// holds at least t + 1 items; else 0, a set of unknown type, which has degree
// 0 everywhere, offers no points and is never written.
int fuzzy_set_type(const name_entry *set);

// p0 of a set (item 1 of its field).
inline float *fuzzy_parameters(const name_entry *set)
{
    return static_cast<float *>(set->data) + 1;
}

// (x, p0 .. of the set, out degree) -> 0.
int mf_gauss(float x, const float *p, float *out);
int mf_triangle(float x, const float *p, float *out);
int mf_trapezoid(float x, const float *p, float *out);
int mf_smoothed_trapezoid(float x, const float *p, float *out);

using membership_function = int (*)(float x, const float *p, float *out);

// The function of a type; null for any other type.
membership_function membership_function_of(int type);

// The degree of x in a set of that type; 0 for any other type.
float fuzzy_degree(int type, const float *p, float x);

// degrees[i] := the degree of x in sets[i] for each of the count sets; 0 for a
// set of unknown type. -> 0.
int fuzzify_vector(name_entry *const *sets, int count, float x, float *degrees);

// The degrees of every value of the int or float field (usage 101) in the
// sets of the structure `name`, as the new data frame `output` of one float
// field per set, named like the set. 0; the lookup codes of "name.sets" and
// of the field, -740 for a field of another type, create_data_frame's codes
// (-100 when output exists), insert_field's codes (the fields made so far
// stay).
int cmd_calcfz(root_handle root, const char *field, const char *name, const char *output);

}  // namespace ril
