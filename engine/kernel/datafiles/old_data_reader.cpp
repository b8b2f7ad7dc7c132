// Reading the old data format that begins "begin_hdr": float fields, and a
// label and two skipped values in front of every record.
#include <cstring>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/interpreter/error_table.h"
#include "kernel/numbers/numbers.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// "name minimum x maximum": the name, then the range with a value skipped.
int read_old_field_info(char *line, data_column &col)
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

int read_old_header(line_reader &in, data_file_state &st)
{
    bool have_info = false;
    int rc = read_data_header(in, st, [&](char *line) {
        if (!starts_with(line, "begin_field_info"))
            return 0;
        have_info = true;
        return read_field_lines(in, st, read_old_field_info);
    });
    if (rc != 0)
        return rc;
    return have_info ? 0 : ERR_OLD_FILE;
}

// "label v v x1 x2 ...": the label, two skipped values, then the fields.
int read_old_record(char *line, data_file_state &st, long record)
{
    char *blank = std::strchr(line, ' ');
    if (!blank)
        return ERR_END_OF_LINE;
    char *label = copy_text(line, static_cast<std::size_t>(blank - line));
    if (!label)
        return ERR_NO_MEMORY;
    st.labels[record] = label;
    const char *p = blank;
    for (int skip = 0; skip < 2; skip++) {
        const char *end = p;
        read_double(p, &end);
        if (end == p)
            return ERR_END_OF_LINE;
        p = end;
    }
    for (data_column &col : st.columns) {
        const char *end = p;
        static_cast<float *>(col.items)[record] = static_cast<float>(read_double(p, &end));
        p = end;
    }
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
    return read_record_lines(in, st, [&](char *line, std::size_t, long record) {
        return read_old_record(line, st, record);
    });
}

}  // namespace ril
