// What the command-line targets share: a fixed prelude that loads the data
// frames "survey" (fields age, income, score) and "pts" (x, y, frame), a
// map "m" and a matrix "S" and makes an im image "im", its image "pic" and
// a graphic structure "g" of the map, and the filters that keep out lines
// which are the user's to ask for, not faults: leaving the scratch folder,
// changing directory, and looping or iterating for as long as a count says.
#pragma once

#include <string>

#include "fuzz_host.h"

namespace ril::fuzz {

// Runs the line on a fresh engine after the prelude (its files written into
// the scratch folder and loaded; a prelude that fails to load stops the
// fuzzer), then clears the scratch folder.
void run_after_prelude(const std::string &line);

// Whether a line may be run by a target: at most max_line bytes, no way out
// of the scratch folder, no "cwd" or "while" word.
bool line_allowed(const std::string &line);

// The value a count token asks for as the engine's readers take it: its
// leading digits (after blanks, a "+" and any zeros), however many follow
// and whatever stands after them; -1 when it does not begin with a digit.
// Values beyond 2^31 - 1 read as 2^31 - 1, as the option readers clamp them.
long long count_value(const std::string &token);

// Whether the line gives an option a count of a million or more.
bool types_a_large_count(const std::string &line);

// Whether the line gives a count that sets how long a word runs (epochs,
// sweeps, passes, or a size every iteration works through; the table in
// command_prelude.cpp) a value in its range, or asks for a network large
// enough to train for minutes within the request limit.
bool types_a_long_run(const std::string &line);

}  // namespace ril::fuzz
