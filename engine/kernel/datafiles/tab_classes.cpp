// Classifying tab text's values: the grammar of a number, quoted numbers,
// the notations of missing values, and the columns of a line.
#include "kernel/datafiles/tab_classes.h"

#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

#include "kernel/datafiles/tab_cells.h"
#include "kernel/datafiles/tab_kept_values.h"
#include "kernel/numbers/digit_bytes.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace tab {
namespace {

// Past the digits at p, counted eight bytes at a time while eight remain
// before end.
const unsigned char *skip_digits(const unsigned char *p, const unsigned char *end)
{
    while (end - p >= 8) {
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        const int count = leading_digits(x);
        p += count;
        if (count < 8)
            return p;
    }
    while (p < end && is_digit(*p))
        p++;
    return p;
}

// Whether the whole number [begin, end) (a sign and digits) fits an int;
// nine digits always do.
int whole_number_class(const unsigned char *begin, const unsigned char *end)
{
    if (begin < end && *begin == '+')
        begin++;
    if (end - begin < 10)
        return CLASS_INT;
    int32_t value;
    const char *first = reinterpret_cast<const char *>(begin);
    const char *last = reinterpret_cast<const char *>(end);
    const std::from_chars_result r = std::from_chars(first, last, value);
    return r.ec == std::errc::result_out_of_range ? CLASS_WIDE : CLASS_INT;
}

// The class of a value that is no number: a float word, else a text; p is
// left past the value's last byte. Blanks around a float word pad it.
int classify_word(const unsigned char *begin, const unsigned char *&p, const unsigned char *end,
                  const byte_kinds &bytes)
{
    while (p < end && bytes.kind[*p] != KIND_STOP)
        p++;
    const unsigned char *last = p;
    while (begin < last && bytes.kind[*begin] == KIND_BLANK)
        begin++;
    while (last > begin && bytes.kind[last[-1]] == KIND_BLANK)
        last--;
    return is_float_word(begin, last) ? CLASS_FLOAT : CLASS_STRING;
}

// Skips the blanks at p; whether only the value's end (a stop or the line
// end) follows them.
bool only_blanks_to_stop(const unsigned char *&p, const unsigned char *end, const byte_kinds &bytes)
{
    while (p < end && bytes.kind[*p] == KIND_BLANK)
        p++;
    return p == end || bytes.kind[*p] == KIND_STOP;
}

// The length of the value at p: up to the separator, a white-space code or
// a line end.
std::size_t value_length(const unsigned char *p, const unsigned char *end, const tab_options &opt)
{
    const unsigned char *q = p;
    while (q < end && *q != static_cast<unsigned char>(opt.separator) && !opt.whitespace[*q] && *q != '\r' &&
           *q != '\n')
        q++;
    return static_cast<std::size_t>(q - p);
}

// The class of a quoted cell's text, p at its opening quote and left past
// its closing one. A text holding a quote, or a cell that goes on after
// its closing quote, is a text; an empty one gives the column no class of
// its own (a column of nothing but "" is text); a number stays one only in
// the form a program writes numbers in, as some quote every cell ("1.5",
// "1e-06"), while a number in another form ("007", "1e3", "-0") was quoted
// to stay a text. A quote that opens and never closes makes a text.
int classify_quoted(const unsigned char *&p, const unsigned char *end, const tab_options &opt,
                    const byte_kinds &bytes)
{
    const unsigned char *open = p;
    const unsigned char *closing = closing_quote(open, end);
    p = closing < end ? closing + 1 : end;
    if (closing == end || (p < end && bytes.kind[*p] != KIND_STOP))
        return CLASS_STRING;
    const unsigned char *text = open + 1;
    if (text == closing)
        return CLASS_NONE;
    const std::size_t length = static_cast<std::size_t>(closing - text);
    if (std::memchr(text, '"', length))
        return CLASS_STRING;
    if (opt.notations && is_missing_notation(reinterpret_cast<const char *>(text), length))
        return CLASS_INT;
    const unsigned char *q = text;
    const int cls = classify_value(q, closing, bytes);
    if (q != closing)
        return CLASS_STRING;
    if (cls == CLASS_INT || cls == CLASS_FLOAT)
        return is_plain_number(text, closing) ? cls : CLASS_STRING;
    return cls;
}

// Whether [p, end) holds a value after a separator: the line has more
// values than fields. Empty values (a TAB ending the line) do not count.
bool holds_more_values(const unsigned char *p, const unsigned char *end, unsigned char separator)
{
    p = field_end(p, end, separator);
    for (; p < end; p++)
        if (*p != separator && !is_c_space(static_cast<char>(*p)))
            return true;
    return false;
}

// What a line holds past its last field, p at the separator that ends the
// field's cell (or at the line end): 0 nothing, 1 a value in the next cell
// and nothing after it, 2 more values, PAST_EMPTY_CELLS empty cells alone.
int values_past(const unsigned char *p, const unsigned char *end, unsigned char separator)
{
    if (p >= end)
        return 0;
    const unsigned char *next = cell_end(p + 1, end, separator);
    if (holds_more_values(next, end, separator))
        return 2;
    for (const unsigned char *q = p + 1; q < next; q++)
        if (!is_c_space(static_cast<char>(*q)))
            return 1;
    return PAST_EMPTY_CELLS;
}

// The class of the cell at p (white space before it skipped), p left past
// its value. A noted missing value counts as an empty one.
int classify_cell(const unsigned char *&p, const unsigned char *end, const tab_options &opt, const byte_kinds &bytes)
{
    if (is_quoted(p, end))
        return classify_quoted(p, end, opt, bytes);
    // Before the number: "nan" is a notation, though it reads as a float.
    if (const std::size_t n = missing_notation_length(p, end, opt)) {
        p += n;
        return CLASS_INT;
    }
    return classify_value(p, end, bytes);
}

// Classifies the values of the file's line `line_number` into scan, whose
// last column is the cell after the last field of the names line (so that
// a file whose every record holds one value more than its names can be
// read with row names in front); answers values_past for the last field,
// or for a line that ends before its last field minus the values it holds.
// The values of kept columns are kept as the line's record (kept null:
// none).
int classify_cells(const char *line, std::size_t length, const tab_options &opt, const byte_kinds &bytes,
                   column_scan &scan, long line_number, kept_values *kept)
{
    std::vector<int> &classes = scan.classes;
    const unsigned char separator = static_cast<unsigned char>(opt.separator);
    const unsigned char *p = reinterpret_cast<const unsigned char *>(line);
    const unsigned char *end = p + length;
    const unsigned char *fields_end = end;
    const std::size_t kept_columns = kept ? kept->columns.size() : 0;
    while (p < end && opt.whitespace[*p])
        p++;
    for (std::size_t col = 0; col < classes.size(); col++) {
        if (col > 0) {
            p = field_end(p, end, separator);
            if (col + 1 == classes.size())
                fields_end = p;
            if (p == end) {
                keep_missing_cells(kept, col, opt, line_number);
                // Ended before its last field, the line holds col values.
                return col + 1 < classes.size() ? -static_cast<int>(col) : 0;
            }
            p++;
        }
        while (p < end && opt.whitespace[*p])
            p++;
        const unsigned char *value = p;
        int cls = CLASS_NONE;
        kept_column *k = col < kept_columns && kept->columns[col].kept ? &kept->columns[col] : nullptr;
        if (!k || !keep_cell(*kept, *k, p, end, opt, bytes, line_number, &cls)) {
            if (k)
                kept->drop(*k);  // the second pass reads it
            cls = classify_cell(p, end, opt, bytes);
        }
        const unsigned char *value_end = p;
        // A value stopped by white space is whole only when nothing but
        // white space follows it in its cell ("1 2" is a text).
        while (p < end && opt.whitespace[*p])
            p++;
        if (p < end && *p != separator)
            cls = CLASS_STRING;
        scan.note(col, cls, line_number, value, value_end);
    }
    return values_past(fields_end, end, separator);
}

}  // namespace

int classify_value(const unsigned char *&p, const unsigned char *end, const byte_kinds &bytes)
{
    const unsigned char *begin = p;
    if (p < end && bytes.kind[*p] == KIND_BLANK && only_blanks_to_stop(p, end, bytes))
        return CLASS_STRING;
    const unsigned char *number = p;  // past the padding
    const unsigned char *number_end = nullptr;
    int cls = CLASS_INT;
    bool first = true;
    bool after_e = false;
    bool in_exponent = false;
    bool mantissa_digits = false;
    bool exponent_digits = false;
    while (p < end) {
        const uint8_t k = bytes.kind[*p];
        if (k == KIND_DIGIT) {
            // A separator or white-space code that is a digit stops a value
            // too: then the digits are taken one by one.
            const unsigned char *run = bytes.digits_plain ? skip_digits(p + 1, end) : p + 1;
            while (run < end && bytes.kind[*run] == KIND_DIGIT)
                run++;
            p = run;
            (in_exponent ? exponent_digits : mantissa_digits) = true;
            first = after_e = false;
            continue;
        }
        if (k == KIND_STOP)
            break;
        if (k == KIND_BLANK) {
            number_end = p;
            if (only_blanks_to_stop(p, end, bytes))
                break;
            return classify_word(begin, p, end, bytes);
        }
        bool is_e = false;
        if ((k == KIND_MINUS || k == KIND_PLUS) && first) {
        } else if (k == KIND_POINT && cls == CLASS_INT) {
            cls = CLASS_FLOAT;
        } else if (k == KIND_E && mantissa_digits && !in_exponent) {
            cls = CLASS_FLOAT;
            is_e = in_exponent = true;
        } else if ((k == KIND_MINUS || k == KIND_PLUS) && after_e) {
        } else {
            return classify_word(begin, p, end, bytes);
        }
        after_e = is_e;
        first = false;
        p++;
    }
    if (p == begin)
        return CLASS_INT;
    if (!mantissa_digits || (in_exponent && !exponent_digits))
        return CLASS_STRING;
    return cls == CLASS_INT ? whole_number_class(number, number_end ? number_end : p) : cls;
}

bool is_plain_number(const unsigned char *p, const unsigned char *end)
{
    const bool negative = p < end && *p == '-';
    p += negative;
    const unsigned char *digits = p;
    while (p < end && is_digit(*p))
        p++;
    const std::size_t whole = static_cast<std::size_t>(p - digits);
    if (whole == 0 || (whole > 1 && *digits == '0'))
        return false;
    if (p == end)
        return !(negative && whole == 1 && *digits == '0');
    bool point = false;
    if (*p == '.') {
        const unsigned char *fraction = ++p;
        while (p < end && is_digit(*p))
            p++;
        if (p == fraction)
            return false;
        if (p == end)
            return true;
        point = true;
    }
    if ((*p != 'e' && *p != 'E') || ++p == end)
        return false;
    const bool sign = *p == '+' || *p == '-';
    if (!sign && !point)
        return false;
    p += sign;
    const unsigned char *exponent = p;
    while (p < end && is_digit(*p))
        p++;
    return p == end && p > exponent;
}

std::size_t missing_notation_length(const unsigned char *p, const unsigned char *end, const tab_options &opt)
{
    if (!opt.notations)
        return 0;
    const std::size_t n = value_length(p, end, opt);
    return is_missing_notation(reinterpret_cast<const char *>(p), n) ? n : 0;
}

void extra_values::note_unended(long line, const char *text, std::size_t length, const tab_options &opt)
{
    const char *end = text + length;
    const unsigned char separator = static_cast<unsigned char>(opt.separator);
    const char *cell = text;
    for (const char *stop = cell_end(text, end, separator); stop < end; stop = cell_end(stop + 1, end, separator))
        cell = stop + 1;
    const std::string last = cell_text(cell, end);
    unended_line = line;
    unended_cell = escaped_text(last.data(), last.size(), 40);
}

int classify_line(const char *line, std::size_t length, const tab_options &opt, const byte_kinds &bytes,
                  column_scan &scan, long line_number, kept_values *kept)
{
    const int past = classify_cells(line, length, opt, bytes, scan, line_number, kept);
    if (kept)
        kept->count++;
    return past;
}

}  // namespace tab

namespace {

// "nan" in any case, with a sign or without, as programs write a float
// that is no number.
bool is_nan_word(std::string_view value)
{
    if (!value.empty() && (value.front() == '-' || value.front() == '+'))
        value.remove_prefix(1);
    return tab::is_word_in_any_case(value, "nan");
}

// The byte kinds of the engine's own tab text: TAB-separated, no white-space
// codes.
const tab::byte_kinds &saved_text_bytes()
{
    static const tab::byte_kinds bytes{tab_options{}};
    return bytes;
}

// The class a text takes as an unquoted cell of the engine's tab text.
int saved_cell_class(const char *text, std::size_t length)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *end = p + length;
    const int cls = tab::classify_value(p, end, saved_text_bytes());
    return p == end ? cls : tab::CLASS_STRING;
}

}  // namespace

namespace tab {

bool is_number_cell(const char *text, std::size_t length)
{
    const int cls = length == 0 ? CLASS_STRING : saved_cell_class(text, length);
    return cls == CLASS_INT || cls == CLASS_WIDE || cls == CLASS_FLOAT;
}

}  // namespace tab

bool is_missing_notation(const char *text, std::size_t length)
{
    // By length: a text column asks it of every cell.
    const std::string_view value(text, length);
    switch (length) {
    case 1:
        return value == "." || value == "-";
    case 2:
        return value == "NA";
    case 3:
        return value == "N/A" || value == "n/a" || is_nan_word(value);
    case 4:
        return value == "NULL" || value == "null" || value == "None" || is_nan_word(value);
    default:
        return false;
    }
}

bool tab_text_needs_quotes(const char *text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    if (length == 0)
        return false;
    return text[0] == '"' || text[length - 1] == '\r' || saved_cell_class(text, length) != tab::CLASS_STRING;
}

bool tab_texts_load_as_numbers(char *const *texts, long count)
{
    // The column's class as the reader makes it of the cells as written:
    // empty ones and quoted numbers in their plain form keep it numeric.
    // A field of nothing but empty texts is written as "" cells: text.
    int column = tab::CLASS_NONE;
    bool any = false;
    for (long i = 0; i < count; i++) {
        const char *text = texts[i];
        const std::size_t length = text ? std::strlen(text) : 0;
        any = any || length > 0;
        int cls = length == 0 ? tab::CLASS_INT : saved_cell_class(text, length);
        const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
        if ((cls == tab::CLASS_INT || cls == tab::CLASS_FLOAT) && length > 0 && !tab::is_plain_number(p, p + length))
            cls = tab::CLASS_STRING;
        column = std::max(column, cls);
    }
    return any && (column == tab::CLASS_INT || column == tab::CLASS_FLOAT);
}

}  // namespace ril
