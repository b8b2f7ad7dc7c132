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

// Used for the progress line, which is printed before the type is checked, so any number can
// arrive here.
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
int read_field_info(char *line, long number, data_file_state &st, data_column &col)
{
    // The split below overwrites blanks with NULs, so the refusal needs this copy to show the
    // whole line.
    const std::string text = line;
    char *words[5] = {};
    int n = 0;
    char *p = line;
    while (n < 5) {
        // "0 2 x 1 5" gives usage 0, type 2, name x, minimum 1 and maximum 5. Two blanks in a row
        // give an empty word, and text after a fifth word is ignored.
        words[n++] = p;
        char *blank = std::strchr(p, ' ');
        if (!blank)
            break;
        *blank = '\0';
        p = blank + 1;
    }
    // Usage, type and a name that is not empty are required; minimum and maximum may be left out,
    // and the column then keeps the values it came with.
    if (n < 3 || !*words[2])
        return ERR_END_OF_LINE;
    long usage = read_long(words[0]);
    long type = read_long(words[1]);
    msg_printf(" - field <%s> (type: %s, usage: %d)", shown_name(words[2]).c_str(), type_label(type),
               static_cast<int>(usage));
    if (!file_field_allowed(type, usage))
        return refuse_header_line(st, number, text.c_str(), ERR_DATA_FILE,
                                  "gives a field of type " + std::to_string(type) + " and usage " +
                                      std::to_string(usage) +
                                      ", which a data file does not hold (types 1 int, 2 float, 3 string; usage 201 on ints alone)");
    col.name = words[2];
    col.type = static_cast<int>(type);
    col.usage = static_cast<int>(usage);
    if (n > 3)
        col.minimum = static_cast<float>(read_double(words[3]));
    if (n > 4)
        col.maximum = static_cast<float>(read_double(words[4]));
    return 0;
}

// Reads the header up to "end_of_hdr".
int read_header(line_reader &in, data_file_state &st)
{
    // Both are set inside the callback and judged only once the whole header is read, so the
    // filetype line may stand before or after the field lines. Without one, kind stays 0.
    bool have_info = false;
    long kind = 0;
    int rc = read_data_header(in, st, [&](char *line, long number) {
        if (starts_with(line, "name:")) {
            st.frame_name = header_value(line);
        } else if (starts_with(line, "delimitter:")) {
            if (!read_header_delimiter(line, &st.delimiter))
                return refuse_header_line(st, number, line, ERR_DATA_FILE,
                                          "gives no delimiter (a character code from 1 to 255)");
        } else if (starts_with(line, "filetype:")) {
            kind = read_long(header_value(line));
        } else if (starts_with(line, "contents:")) {
            long usage = read_long(header_value(line));
            if (!file_frame_usage_allowed(usage))
                return refuse_header_line(st, number, line, ERR_DATA_FILE,
                                          "gives no frame usage a data file holds (0, 99, 100 or 200)");
            st.usage = static_cast<int>(usage);
        } else if (starts_with(line, "field_info")) {
            have_info = true;
            // The field lines come from the same reader, so they are consumed here and do not
            // reach this callback as header lines.
            return read_field_lines(in, st, read_field_info);
        }
        return 0;
    });
    if (rc != 0)
        return rc;
    if (kind != KIND_RIL_DATA)
        return refuse_header(st, ERR_DATA_FORMAT,
                             "gives filetype " + std::to_string(kind) + ", and a ril_data file is filetype 1");
    if (!have_info)
        return refuse_header(st, ERR_DATA_FILE, "has no field_info line before its field lines");
    return 0;
}

// The values in [p, end), each ended by the delimiter or the line end.
std::size_t count_values(const char *p, const char *end, char delimiter)
{
    // With '|' as delimiter, "a|b|" counts 2, as a closing delimiter starts no further value,
    // while "a||b" counts 3.
    std::size_t n = 0;
    while (p < end) {
        n++;
        p = find_char_or_end(p, end, delimiter);
        if (p < end)
            p++;
    }
    return n;
}

// Stores the values of one record line into item `record` of every column;
// warned holds, per column, whether a float beyond the float range was told.
// Every value ends with the delimiter, the last one too (or the line end).
int read_record_line(char *text, std::size_t length, long line, long record, data_file_state &st,
                     std::vector<bool> &warned)
{
    const char delimiter = static_cast<char>(st.delimiter);
    char *p = text;
    char *end = text + length;
    for (std::size_t c = 0; c < st.columns.size(); c++) {
        data_column &col = st.columns[c];
        // After a value that ended at the line end, p is one past end, hence >= and not ==. With
        // '|' and three columns, "5|7|" is refused at c = 2. An empty last value needs its
        // delimiter to count as present.
        if (p >= end)
            return refuse_short_record(st, line, c);
        // When no delimiter is left, stop is end and the NUL lands on text[length], so that byte
        // must be writable.
        char *stop = find_char_or_end(p, end, delimiter);
        *stop = '\0';
        std::size_t n = static_cast<std::size_t>(stop - p);
        const value_place at{st.file_name.c_str(), col.name.c_str(), line};
        int rc = 0;
        switch (col.type) {
        case TYPE_INT:
            rc = read_int_value(p, n, at, ERR_DATA_FILE, &static_cast<int32_t *>(col.items)[record]);
            break;
        case TYPE_FLOAT: {
            // A vector<bool> packs its flags into bits and has no bool to point at, so the flag
            // travels through a local.
            bool told = warned[c];
            rc = read_float_value(p, n, at, ERR_DATA_FILE, &told, &static_cast<float *>(col.items)[record]);
            warned[c] = told;
            break;
        }
        default: {
            // The line's buffer is reused for later lines, so the column needs its own copy. Blank
            // text is kept as it stands, not turned into a default as for numbers.
            char *copy = copy_text(p, n);
            if (!copy)
                return ERR_NO_MEMORY;
            static_cast<char **>(col.items)[record] = copy;
            break;
        }
        }
        if (rc != 0)
            return rc;
        p = stop + 1;
    }
    // White space after the last value is tolerated. Otherwise the message gives the full count:
    // two columns and "1|2|3|4|" report 2 + 2 = 4. The p < end test also keeps the length from
    // going negative before its cast.
    if (p < end && !is_blank_text(p, static_cast<std::size_t>(end - p)))
        return refuse_long_record(st, line, st.columns.size() + count_values(p, end, delimiter), ERR_DATA_FILE);
    return 0;
}

}  // namespace

// The header must come first: it fills the columns and the delimiter that the allocation and the
// record callbacks depend on.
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
    // Lives for the whole load, so each float column warns of its range once per file and not once
    // per record.
    std::vector<bool> warned(st.columns.size(), false);
    const char delimiter = static_cast<char>(st.delimiter);
    // The second callback tells whether the delimiter closed the line's last value. It tests the
    // length first, so an empty line is not read before its start.
    return read_record_lines(
        in, st,
        [&](char *line, std::size_t length, long record, long number) {
            return read_record_line(line, length, number, record, st, warned);
        },
        [&](const char *line, std::size_t length) { return length > 0 && line[length - 1] == delimiter; });
}

}  // namespace ril
