// Reading tab-delimited text: names from the first line (or made up), column
// types inferred over the whole file, then a second pass for the values.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/numbers.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// Column classes, in promotion order; 0 while no line gave the column a value.
enum { CLASS_NONE = 0, CLASS_INT = 1, CLASS_FLOAT = 2, CLASS_STRING = 3 };

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Number of columns of a name line: one more than its separators.
long count_columns(const char *line, std::size_t length, char separator)
{
    long n = 1;
    for (std::size_t i = 0; i < length; i++)
        if (line[i] == separator)
            n++;
    return n;
}

std::string field_name(const char *text, std::size_t length, long column)
{
    if (length == 0)
        return "_field" + std::to_string(column);
    std::string name(text, length);
    for (char &c : name)
        if (c == ' ' || c == '.' || c == '/' || c == '\\' || c == ',')
            c = '_';
    return name;
}

int read_names(char *line, std::size_t length, const tab_options &opt, data_file_state &st)
{
    const char separator = static_cast<char>(opt.separator);
    if (length == 0 || line[0] == separator)
        return ERR_BAD_FIELD_NAME;
    long columns = count_columns(line, length, separator);
    if (opt.column_limit > 0 && opt.column_limit < columns)
        columns = opt.column_limit;
    st.columns.assign(static_cast<std::size_t>(columns), data_column());
    const char *p = line;
    const char *end = line + length;
    for (long i = 0; i < columns; i++) {
        const char *stop = find_char_or_end(p, end, separator);
        if (opt.header)
            st.columns[static_cast<std::size_t>(i)].name =
                field_name(p, static_cast<std::size_t>(stop - p), i);
        else
            st.columns[static_cast<std::size_t>(i)].name = "var" + std::to_string(i + 1);
        p = stop < end ? stop + 1 : end;
    }
    for (const data_column &col : st.columns)
        msg_printf(" - field <%s> (len %d)", col.name.c_str(), static_cast<int>(col.name.size()));
    return 0;
}

// The class of one value, scanned from p up to the separator, a white-space
// code or the line end; p is left where the scan stopped.
int classify_value(const unsigned char *&p, const unsigned char *end, unsigned char separator,
                   const bool *whitespace)
{
    int cls = CLASS_INT;
    bool first = true;
    bool after_e = false;
    for (; p < end; p++) {
        unsigned char c = *p;
        if (c == separator || whitespace[c])
            break;
        bool is_e = false;
        if (is_digit(c)) {
        } else if (c == '-' && first) {
        } else if (c == '.' && cls == CLASS_INT) {
            cls = CLASS_FLOAT;
        } else if ((c == 'e' || c == 'E') && !first) {
            cls = CLASS_FLOAT;
            is_e = true;
        } else if ((c == '-' || c == '+') && after_e) {
        } else {
            return CLASS_STRING;
        }
        after_e = is_e;
        first = false;
    }
    return cls;
}

void classify_line(const char *line, std::size_t length, const tab_options &opt,
                   std::vector<int> &classes)
{
    const unsigned char separator = static_cast<unsigned char>(opt.separator);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(line);
    const unsigned char *end = p + length;
    while (p < end && opt.whitespace[*p])
        p++;
    for (std::size_t col = 0; col < classes.size(); col++) {
        if (col > 0) {
            p = static_cast<const unsigned char *>(
                std::memchr(p, separator, static_cast<std::size_t>(end - p)));
            if (!p)
                return;
            p++;
        }
        while (p < end && opt.whitespace[*p])
            p++;
        int cls = classify_value(p, end, separator, opt.whitespace);
        if (cls > classes[col])
            classes[col] = cls;
    }
}

// One record line into item `record` of every column.
int read_values(char *line, std::size_t length, const tab_options &opt, data_file_state &st,
                long record, const std::string &missing_text)
{
    const char separator = static_cast<char>(opt.separator);
    const bool *ws = opt.whitespace;
    char *p = line;
    char *end = line + length;
    while (p < end && ws[static_cast<unsigned char>(*p)])
        p++;
    for (std::size_t col = 0; col < st.columns.size(); col++) {
        if (col > 0)
            p = p < end ? p + 1 : end;  // past the separator
        while (p < end && ws[static_cast<unsigned char>(*p)])
            p++;
        char *stop = find_char_or_end(p, end, separator);
        char *last = stop;
        while (last > p && (ws[static_cast<unsigned char>(last[-1])] || last[-1] == '\r' ||
                            last[-1] == '\n'))
            last--;
        std::size_t n = static_cast<std::size_t>(last - p);
        bool use_missing = n == 0 && opt.has_missing;
        char saved = *last;
        *last = '\0';
        data_column &c = st.columns[col];
        switch (c.type) {
        case TYPE_INT:
            static_cast<int32_t *>(c.items)[record] = use_missing ? opt.missing : read_long(p);
            break;
        case TYPE_FLOAT:
            static_cast<float *>(c.items)[record] =
                use_missing ? static_cast<float>(opt.missing)
                            : static_cast<float>(read_double_text(p, n));
            break;
        default: {
            char *text = use_missing ? copy_text(missing_text.data(), missing_text.size())
                                     : copy_text(p, n);
            if (!text)
                return ERR_NO_MEMORY;
            static_cast<char **>(c.items)[record] = text;
            break;
        }
        }
        if (last < end)
            *last = saved;
        p = stop;
    }
    return 0;
}

bool skip_lines(line_reader &in, long count)
{
    char *line;
    std::size_t length;
    for (long i = 0; i < count; i++)
        if (!in.next(&line, &length))
            return false;
    return true;
}

}  // namespace

int read_tab_text(line_reader &in, data_file_state &st, const tab_options &opt)
{
    if (!in.rewind())
        return ERR_FILE_READ;
    char *line;
    std::size_t length;
    long start = opt.first > 0 ? opt.first : 0;
    // Without a header the first "start" lines are skipped before the line
    // that counts the columns; that line is a record too.
    long first_index = 0;
    if (!opt.header) {
        if (!skip_lines(in, start))
            return ERR_END_OF_LINE;
        first_index = start;
    }
    if (!in.next(&line, &length))
        return ERR_END_OF_LINE;
    int rc = read_names(line, length, opt, st);
    if (rc != 0)
        return rc;

    std::vector<int> classes(st.columns.size(), CLASS_NONE);
    long classified = 0;
    if (!opt.header) {
        classify_line(line, length, opt, classes);
        classified++;
    }
    while (in.next(&line, &length)) {
        classify_line(line, length, opt, classes);
        classified++;
    }
    if (in.failed())
        return read_failure(in);
    if (classified == 0)
        return ERR_RECORD_COUNT;
    for (std::size_t i = 0; i < classes.size(); i++)
        st.columns[i].type = classes[i] == CLASS_INT     ? TYPE_INT
                             : classes[i] == CLASS_FLOAT ? TYPE_FLOAT
                                                         : TYPE_STRING;

    long total = first_index + classified;  // records, numbered from the file's first
    if (start >= total)
        return ERR_END_OF_FILE;
    long last = total - 1;
    if (opt.last >= 0 && opt.last < last)
        last = opt.last;
    if (last < start)
        return ERR_RECORD_COUNT;
    if (last - start + 1 > INT_MAX)
        return ERR_RECORD_COUNT;
    st.records = last - start + 1;
    rc = allocate_columns(st, LLONG_MAX / 2, 1, false);
    if (rc != 0)
        return rc;

    if (!in.rewind() || !skip_lines(in, (opt.header ? 1 : 0) + start))
        return ERR_END_OF_FILE;
    std::string missing_text = std::to_string(opt.missing);
    for (long record = 0; record < st.records; record++) {
        if (!in.next(&line, &length))
            return read_failure(in);
        rc = read_values(line, length, opt, st, record, missing_text);
        if (rc != 0)
            return rc;
    }
    return 0;
}

}  // namespace ril
