// The second pass over tab text: the values of a record's cells into the
// items of their fields. Internal to the tab-text reader.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/tab_warnings.h"

namespace ril::tab {

// One record line (the file's line line_number) into item `record` of every
// column but those the first pass read (kept_fields: one flag a column).
int read_values(char *line, std::size_t length, const tab_options &opt, data_file_state &st,
                long record, long line_number, const std::string &missing_text, text_tally &tally,
                const std::vector<char> &kept_fields);

}  // namespace ril::tab
