// Reading the old data format that begins "begin_hdr": float fields, and a
// label and two skipped values in front of every record.
#include <cstring>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/record_numbers.h"
#include "kernel/interpreter/error_table.h"
#include "kernel/numbers/numbers.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// "name minimum x maximum": the name, then the range with a value skipped.
int read_old_field_info(char *line, long, data_file_state &, data_column &col)
{
    const char *end = nullptr;
    int n = 0;
    const char *word = next_word(line, &end, &n);
    if (!word)
        return ERR_END_OF_LINE;
    col.name.assign(word, static_cast<std::size_t>(n));
    col.minimum = static_cast<float>(read_double(end));
    const char *after = end;
    read_double(end, &after);
    col.maximum = static_cast<float>(read_double(after));
    return 0;
}

// Reads the header up to "end_of_hdr".
int read_old_header(line_reader &in, data_file_state &st)
{
    bool have_info = false;
    int rc = read_data_header(in, st, [&](char *line, long) {
        if (!starts_with(line, "begin_field_info"))
            return 0;
        have_info = true;
        return read_field_lines(in, st, read_old_field_info);
    });
    if (rc != 0)
        return rc;
    return have_info ? 0 : refuse_header(st, ERR_OLD_FILE, "has no begin_field_info line before its field lines");
}

// "label v v x1 x2 ...": the label, two skipped values, then one value per
// field, no more and no fewer. warned holds, per column, whether a float
// beyond the float range was told.
int read_old_record(char *line, long line_number, data_file_state &st, long record, std::vector<bool> &warned)
{
    char *blank = std::strchr(line, ' ');
    if (!blank)
        return refuse_line(st, line_number, "holds no blank: a record line is a label, two values and one value per field");
    char *label = copy_text(line, static_cast<std::size_t>(blank - line));
    if (!label)
        return ERR_NO_MEMORY;
    st.labels[record] = label;
    const char *p = blank;
    for (int skip = 0; skip < 2; skip++) {
        const char *end = p;
        read_double(p, &end);
        if (end == p)
            return refuse_line(st, line_number, "lacks the two values after its label");
        p = end;
    }
    for (std::size_t c = 0; c < st.columns.size(); c++) {
        data_column &col = st.columns[c];
        int length = 0;
        const char *end = nullptr;
        const char *word = next_word(p, &end, &length);
        if (!word)
            return refuse_short_record(st, line_number, c);
        p = end;
        const value_place at{st.file_name.c_str(), col.name.c_str(), line_number};
        bool told = warned[c];
        int rc = read_float_value(word, static_cast<std::size_t>(length), at, ERR_OLD_FILE, &told,
                                  &static_cast<float *>(col.items)[record]);
        warned[c] = told;
        if (rc != 0)
            return rc;
    }
    std::size_t extra = 0;
    for (int length = 0; next_word(p, &p, &length);)
        extra++;
    if (extra > 0)
        return refuse_long_record(st, line_number, st.columns.size() + extra, ERR_OLD_FILE);
    return 0;
}

}  // namespace

int read_old_data(line_reader &in, data_file_state &st)
{
    int rc = read_old_header(in, st);
    if (rc != 0)
        return rc;
    // A record line holds at least a blank and the two skipped values.
    rc = allocate_columns(st, in.remaining(), 4, true);
    if (rc != 0)
        return rc;
    std::vector<bool> warned(st.columns.size(), false);
    // The writer ends every value with a blank.
    return read_record_lines(
        in, st,
        [&](char *line, std::size_t, long record, long number) {
            return read_old_record(line, number, st, record, warned);
        },
        [](const char *line, std::size_t length) { return length > 0 && is_c_space(line[length - 1]); });
}

}  // namespace ril
