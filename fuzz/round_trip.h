// What the file targets check after a load: the entry saved in every format
// that takes it, each file loaded again and compared with the entry. A
// format may refuse an entry (a string in the old format); a file it wrote
// that does not load, or loads as something else, is a finding: the
// difference is printed and the target aborts.
#pragma once

#include <string>

#include "fuzz_host.h"

namespace ril::fuzz {

// A data frame in ril, tab, text, old and row, and in tab and text without
// a line of names; vector data and class data in their own format. Compared: member names, types (the old format makes
// every field float), usages (ril, row and the own formats keep them),
// counts and values, a float to its bits (any NaN equals any NaN).
void check_data_round_trip(engine_session &engine, const std::string &entry);

// A map: its record's counts, numbers, layers and dimensions, and its
// weight frame as check_data_round_trip compares a frame.
void check_map_round_trip(engine_session &engine, const std::string &map);

// A matrix: its value type, dimensions and values.
void check_matrix_round_trip(engine_session &engine, const std::string &matrix);

// An indexed image: its size, its pixels' indexes and the colours of its
// colour table.
void check_image_round_trip(engine_session &engine, const std::string &image);

}  // namespace ril::fuzz
