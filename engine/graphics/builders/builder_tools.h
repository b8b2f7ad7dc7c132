// Small pieces the builders share: subgraph coordinates by axis, rows of
// drawables, link sets, selection expressions, class lists and safe cuts.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "graphics/structures/graphic_structure.h"

namespace ril {

// Coordinate a (0 x, 1 y, 2 z) of a subgraph's position.
inline float &coordinate(subgraph &s, int a) { return a == 0 ? s.x : a == 1 ? s.y : s.z; }

// Appends a row of cells; the table widens when the row is wider.
void append_row(drawable &d, std::initializer_list<float> cells);

// The structure's link set in slot, emptied, or a new one of that name.
// 0; -2.
int fresh_link_set(std::optional<link_set> &slot, const char *name);

// The drawable of that name in the list, emptied when found, appended when
// not. 0; -2.
int fresh_drawable(drawable_list &list, const char *name, drawable **out);

// Evaluates an expression once per record of its fields into integers.
// 0; not_integer_code when it gives floats or strings; the evaluator's code.
int eval_integers(root_handle root, const char *text, int verbose, int not_integer_code,
                  std::vector<int32_t> &out);

// The members of class i of a class data frame: an int vector, else empty.
struct class_members {
    const int32_t *items = nullptr;
    int count = 0;
};
class_members members_of(name_entry *const *classes, int i);

// x cut toward zero into lo .. hi; NaN gives lo.
inline int32_t cut_into(double x, int32_t lo, int32_t hi)
{
    if (!(x >= lo))
        return lo;
    if (x >= hi)
        return hi;
    return static_cast<int32_t>(x);
}

// 2^-layer times value, for lattice cells of side 2^layer.
inline float per_side(float value, int layer) { return std::ldexp(value, -layer); }

}  // namespace ril
