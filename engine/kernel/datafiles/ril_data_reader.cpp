// Reading a "ril_data" file: the header up to "end_of_hdr", then one record
// per line with the values split at the delimiter character.
#include <cstring>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/record_numbers.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/numbers.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

const char *type_label(long type)
{
    switch (type) {
    case TYPE_INT:
        return "int";
    case TYPE_FLOAT:
        return "flt";
    case TYPE_STRING:
        return "str";
    case TYPE_FRAME:
        return "ptr";
    default:
        return "unknown";
    }
}

// Splits a "field_info" line at its single blanks: usage, type, name,
// minimum, maximum.
int read_field_info(char *line, data_column &col)
{
    char *words[5] = {};
    int n = 0;
    char *p = line;
    while (n < 5) {
        words[n++] = p;
        char *blank = std::strchr(p, ' ');
        if (!blank)
            break;
        *blank = '\0';
        p = blank + 1;
    }
    if (n < 3 || !*words[2])
        return ERR_END_OF_LINE;
    long usage = read_long(words[0]);
    long type = read_long(words[1]);
    msg_printf(" - field <%s> (type: %s, usage: %d)", words[2], type_label(type),
               static_cast<int>(usage));
    if (!file_field_allowed(type, usage))
        return ERR_DATA_FILE;
    col.name = words[2];
    col.type = static_cast<int>(type);
    col.usage = static_cast<int>(usage);
    if (n > 3)
        col.minimum = static_cast<float>(read_double(words[3]));
    if (n > 4)
        col.maximum = static_cast<float>(read_double(words[4]));
    return 0;
}

// Reads the header up to "end_of_hdr"; *lines receives the lines it takes,
// the first line included.
int read_header(line_reader &in, data_file_state &st, long *lines)
{
    bool have_info = false;
    long kind = 0;
    long seen = 0;
    int rc = read_data_header(in, st, [&](char *line) {
        seen++;
        if (starts_with(line, "name:")) {
            st.frame_name = header_value(line);
        } else if (starts_with(line, "delimitter:")) {
            return read_header_delimiter(line, ERR_DATA_FILE, &st.delimiter);
        } else if (starts_with(line, "filetype:")) {
            kind = read_long(header_value(line));
        } else if (starts_with(line, "contents:")) {
            long usage = read_long(header_value(line));
            if (!file_frame_usage_allowed(usage))
                return ERR_DATA_FILE;
            st.usage = static_cast<int>(usage);
        } else if (starts_with(line, "field_info")) {
            have_info = true;
            return read_field_lines(in, st, read_field_info);
        }
        return 0;
    });
    *lines = 1 + seen + (have_info ? st.fields : 0) + 1;
    if (rc != 0)
        return rc;
    if (kind != KIND_RIL_DATA)
        return ERR_DATA_FORMAT;
    if (!have_info || static_cast<long>(st.columns.size()) != st.fields)
        return ERR_DATA_FILE;
    return 0;
}

// The values of one record line, read in place.
struct record_line {
    char *text;
    std::size_t length;
    long line;  // its line in the file, from 1
    long record;
};

// Stores the values of one record line into item `record` of every column;
// warned holds, per column, whether a float beyond the float range was told.
int read_record_line(const record_line &r, data_file_state &st, std::vector<bool> &warned)
{
    const char delimiter = static_cast<char>(st.delimiter);
    char *p = r.text;
    char *end = r.text + r.length;
    for (std::size_t c = 0; c < st.columns.size(); c++) {
        data_column &col = st.columns[c];
        if (p >= end)
            return ERR_NULL_ITEM;
        char *stop = find_char_or_end(p, end, delimiter);
        *stop = '\0';
        std::size_t n = static_cast<std::size_t>(stop - p);
        const value_place at{st.file_name.c_str(), col.name.c_str(), r.line};
        int rc = 0;
        switch (col.type) {
        case TYPE_INT:
            rc = read_int_value(p, n, at, ERR_DATA_FILE, &static_cast<int32_t *>(col.items)[r.record]);
            break;
        case TYPE_FLOAT: {
            bool told = warned[c];
            rc = read_float_value(p, n, at, ERR_DATA_FILE, &told, &static_cast<float *>(col.items)[r.record]);
            warned[c] = told;
            break;
        }
        default: {
            char *text = copy_text(p, n);
            if (!text)
                return ERR_NO_MEMORY;
            static_cast<char **>(col.items)[r.record] = text;
            break;
        }
        }
        if (rc != 0)
            return rc;
        p = stop + 1;
    }
    return 0;
}

}  // namespace

int read_ril_data(line_reader &in, data_file_state &st)
{
    msg_printf(" Loading data '%s':", st.file_name.c_str());
    long header_lines = 0;
    int rc = read_header(in, st, &header_lines);
    if (rc != 0)
        return rc;
    // Every record line holds at least one character per field.
    rc = allocate_columns(st, in.remaining(), st.fields, false);
    if (rc != 0)
        return rc;
    std::vector<bool> warned(st.columns.size(), false);
    return read_record_lines(in, st, [&](char *line, std::size_t length, long record) {
        return read_record_line(record_line{line, length, header_lines + 1 + record, record}, st, warned);
    });
}

}  // namespace ril
