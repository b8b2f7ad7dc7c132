// Reading a "ril_data" file: the header up to "end_of_hdr", then one record
// per line with the values split at the delimiter character.
#include <cstring>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/numbers.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/value_text.h"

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

int read_header(line_reader &in, data_file_state &st)
{
    bool have_info = false;
    long kind = 0;
    int rc = read_data_header(in, st, [&](char *line) {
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
    if (rc != 0)
        return rc;
    if (kind != KIND_RIL_DATA)
        return ERR_DATA_FORMAT;
    if (!have_info || static_cast<long>(st.columns.size()) != st.fields)
        return ERR_DATA_FILE;
    return 0;
}

// Stores the values of one record line into item `record` of every column.
int read_record_line(char *line, std::size_t length, data_file_state &st, long record)
{
    const char delimiter = static_cast<char>(st.delimiter);
    char *p = line;
    char *end = line + length;
    for (data_column &col : st.columns) {
        if (p >= end)
            return ERR_NULL_ITEM;
        char *stop = find_char_or_end(p, end, delimiter);
        *stop = '\0';
        std::size_t n = static_cast<std::size_t>(stop - p);
        switch (col.type) {
        case TYPE_INT:
            static_cast<int32_t *>(col.items)[record] = read_long(p);
            break;
        case TYPE_FLOAT:
            static_cast<float *>(col.items)[record] = static_cast<float>(read_double_text(p, n));
            break;
        default: {
            char *text = copy_text(p, n);
            if (!text)
                return ERR_NO_MEMORY;
            static_cast<char **>(col.items)[record] = text;
            break;
        }
        }
        p = stop + 1;
    }
    return 0;
}

}  // namespace

int read_ril_data(line_reader &in, data_file_state &st)
{
    msg_printf(" Loading data '%s':", st.file_name.c_str());
    int rc = read_header(in, st);
    if (rc != 0)
        return rc;
    // Every record line holds at least one character per field.
    rc = allocate_columns(st, in.remaining(), st.fields, false);
    if (rc != 0)
        return rc;
    return read_record_lines(in, st, [&](char *line, std::size_t length, long record) {
        return read_record_line(line, length, st, record);
    });
}

}  // namespace ril
