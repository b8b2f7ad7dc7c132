// The series and grid words of the toolbox: smooth (a field's distribution
// on an even grid), reduce (records projected onto stored principal axes),
// lattice (the points of a regular grid) and unpackpriories (points with
// counts expanded into repeated points). Each makes one data frame; look-up,
// creation and insertion codes are answered unchanged, and counts that
// exceed what a field holds, or exhausted memory, answer -2.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

// smooth's numeric options arrive as names and are read as "%d" and "%f"
// would read them ("2.5" gives the integer 2); -3 for a value that does not start
// with a number, a grid of fewer than 2 points, a method outside 0..5, and a
// Gaussian variance of 0 or below.
int cmd_smooth(const module_call &call, const command_args &a);
// -3 when the axes frame lacks one field per data field plus the eigenvalue
// field; -209 for a string field; -203 for axis fields of unequal length.
int cmd_reduce(const module_call &call, const command_args &a);
// -3 for a dimension outside 1..3 or a negative point count.
int cmd_lattice(const module_call &call, const command_args &a);
// -203 when "x", "y" and "img" differ in length; -3 for a negative count.
int cmd_unpackpriories(const module_call &call, const command_args &a);

}  // namespace ril
