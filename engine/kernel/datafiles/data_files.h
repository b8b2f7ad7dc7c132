// The engine's data files: "ril_data" frames, tab-delimited text, the old
// "begin_hdr" format, "ril_vdata" vector data and "ril_cldata" class data.
// Readers create entries in the name space; writers only borrow them.
#pragma once

#include <optional>
#include <vector>

#include "ril.h"

namespace ril {

// Format words of "save -t".
enum data_save_format {
    SAVE_RIL = 0,  // "ril": ril_data
    SAVE_TAB = 1,  // "tab": tab-delimited text
    SAVE_OLD = 2,  // "old": begin_hdr
    SAVE_ROW = 3,  // "row": ril_vdata
    SAVE_TEXT = 4, // "text": tab text without a TAB after a record's last value
};

// What load takes besides the file. The options after `name` concern tab
// text alone.
struct load_options {
    // The new entry's name, or null: the file's own, else the file name
    // after its last "/" up to its first ".".
    const char *name = nullptr;
    int separator = '\t';              // a character code, 0 to 255
    bool separator_given = false;      // else numpy's blank-separated text is read so
    std::optional<long> missing;       // the value of empty cells; none: 0, 0.0 and ""
    long first = -1, last = -1;        // records to keep (0-based), -1 when not given
    bool header = true;                // the first line holds the names
    long column_limit = -1;            // columns to keep, 0 or -1 for all
    std::vector<int> whitespace;       // character codes read as white space
    bool notations = false;            // "NA", "NULL", "nan" in any case, "." and "-" read as
                                       // missing too (the missing value, which must be given)
    bool raw = false;                  // every column a string field, each cell its text as the
                                       // file writes it, quotes too (no missing value); any
                                       // other format is refused
};

// Reads `file` into the name space, choosing the reader by its first line.
// A failed load leaves no new frame or class data. Answers 0 or an error
// code.
int load_data_file(root_handle root, const char *file, const load_options &options = {});

// How tab text writes a missing value, as load reads one back: with
// `written` set, an int or float value equal to `code` is an empty cell,
// or NA with `as_na`. Other programs would read the code as a value.
struct saved_gaps {
    bool written = false;
    long code = 0;
    bool as_na = false;
};

// How tab text writes strings and names: with `raw_texts` every string as
// it stands, no quotes added (the cells load -raw read, quoted where the
// file quoted them); without `names_line` no line of names, as load
// -noheader reads a file.
struct saved_text_form {
    bool raw_texts = false;
    bool names_line = true;
};

// Writes the entry at `entry` into `file` (null: the entry path with "."
// replaced by "_" and ".dat", ".cld" or ".som"); `type` is "ril", "tab",
// "old", "row", "text" or null, `decimals` the digits of every float of a
// data frame or vector data as text, or null, `gaps` how tab text writes
// missing values, `form` how it writes strings and names. Answers 0 or the
// writer's code.
int save_data_entry(root_handle root, const char *entry, const char *file, const char *type,
                    const char *decimals, const saved_gaps &gaps = {}, const saved_text_form &form = {});

// The individual readers, for callers that know the format.
int read_vdata_file(root_handle root, const char *file, const char *name);
int read_cldata_file(root_handle root, const char *file, const char *name);

// The individual writers. `decimals` 1 to 9 writes every float with that
// many decimals; any other value writes each as the shortest text that
// reads back as the same float ("inf", "-inf" and "nan" as such).
int write_data_frame_file(root_handle root, const char *frame, const char *file,
                          data_save_format format, int decimals, const saved_gaps &gaps = {},
                          const saved_text_form &form = {});
int write_vdata_file(root_handle root, const char *frame, const char *file, int usage, int decimals);
int write_cldata_file(root_handle root, const char *cldata, const char *file);

}  // namespace ril
