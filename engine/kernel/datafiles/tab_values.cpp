// The second pass over tab text: cells into items, quotes taken off,
// blanks around numbers dropped, missing values read.
#include "kernel/datafiles/tab_values.h"

#include <cmath>
#include <cstdint>

#include "kernel/datafiles/float_digits.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace tab {
namespace {

// The float of a value's text, noting in the column's tally a number
// beyond the float range (read as inf), a nan, and a number the float does
// not keep. The words inf and -inf are floats as they stand.
float read_float_cell(const char *text, std::size_t n, text_cells &c, long line)
{
    plain_decimal number;
    if (scan_plain_decimal(text, text + n, &number) == text + n)
        return note_plain_float(text, n, number, c, line);
    const double value = read_double_text(text, n);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    if (is_float_word(p, p + n)) {
        const float f = static_cast<float>(value);
        if (std::isnan(f))
            c.nans.note(text, n, line);
        return f;
    }
    return note_float(text, n, significant_digits(text, n), value, c, line);
}

}  // namespace

int read_values(char *line, std::size_t length, const tab_options &opt, data_file_state &st,
                long record, long line_number, const std::string &missing_text, text_tally &tally,
                const std::vector<char> &kept_fields)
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
        char *stop = cell_end(p, end, static_cast<unsigned char>(separator));
        if (kept_fields[col]) {
            p = stop;
            continue;
        }
        char *last = stop;
        char *kept = p;  // the trim stops here: a quoted text keeps its blanks
        const bool quoted = !opt.raw && is_quoted(p, stop);
        if (quoted)
            last = unquote_cell(p, stop, &kept);
        while (last > kept && (ws[static_cast<unsigned char>(last[-1])] || last[-1] == '\r' ||
                               last[-1] == '\n'))
            last--;
        data_column &c = st.columns[col];
        char *value = p;
        // Blanks pad a number, as programs that write numbers to a width put them.
        if (c.type != TYPE_STRING) {
            while (value < last && *value == ' ')
                value++;
            while (last > value && last[-1] == ' ')
                last--;
        }
        std::size_t n = static_cast<std::size_t>(last - value);
        bool use_missing = opt.has_missing && (n == 0 || (opt.notations && is_missing_notation(value, n)));
        char saved = *last;
        *last = '\0';
        // An empty cell of a number column reads as 0, as it always has.
        if (n == 0 && !use_missing && c.type != TYPE_STRING)
            tally.columns[col].empty.note(value, n, line_number);
        switch (c.type) {
        case TYPE_INT:
            static_cast<int32_t *>(c.items)[record] = use_missing ? opt.missing : read_long(value);
            break;
        case TYPE_FLOAT:
            static_cast<float *>(c.items)[record] = use_missing ? static_cast<float>(opt.missing)
                                                    : n == 0    ? 0.0f
                                                                : read_float_cell(value, n, tally.columns[col], line_number);
            break;
        default: {
            char *text = use_missing ? copy_text(missing_text.data(), missing_text.size())
                                     : copy_text(p, n);
            if (!text)
                return ERR_NO_MEMORY;
            if (!use_missing && !opt.raw)
                tally_text_cell(tally, col, p, n, quoted, line_number);
            else if (use_missing && n > 0)
                tally.columns[col].notations.note(value, n, line_number);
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

}  // namespace tab
}  // namespace ril
