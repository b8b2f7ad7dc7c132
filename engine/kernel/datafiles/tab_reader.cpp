// Reading tab-delimited text: names from the first line (or made up), column
// types inferred over the whole file, then a second pass for the values. On
// a large file both passes are shared among threads by parts of the file.
// Blank lines are no records; a line with values past the last field is
// told, and so is a column of whole numbers beyond the int range, which is
// read as text so that no two of them become one, and a float column with
// numbers beyond the float range. A quoted cell may hold line breaks: a
// file with one is read by one thread, since a part of it may start inside
// such a record.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/float_digits.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/digit_bytes.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/plain_decimal.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/large_blocks.h"
#include "kernel/platform/memory_limit.h"
#include "kernel/platform/worker_threads.h"

namespace ril {
namespace {

// Column classes, in promotion order; 0 while no line gave the column a value.
// A column of whole numbers of which some do not fit an int is wide.
enum { CLASS_NONE = 0, CLASS_INT = 1, CLASS_WIDE = 2, CLASS_FLOAT = 3, CLASS_STRING = 4 };

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// The first separator in [p, end), else end: fields are mostly short, so a
// few bytes are looked at before the library's search is called.
template <typename Char>
Char *field_end(Char *p, Char *end, unsigned char separator)
{
    for (int i = 0; i < 16; i++, p++)
        if (p >= end || static_cast<unsigned char>(*p) == separator)
            return p < end ? p : end;
    return find_char_or_end(p, end, static_cast<char>(separator));
}

// A cell that starts with a double quote is quoted, as CSV writes texts: it
// runs to its closing quote whatever separators lie inside, "" inside is
// one quote, and the quotes are no part of its text. The closing quote of
// the cell whose opening quote is at p, or end when it is never closed.
template <typename Char>
Char *closing_quote(Char *p, Char *end)
{
    for (Char *q = p + 1; q < end; q++) {
        if (*q != '"')
            continue;
        if (q + 1 < end && q[1] == '"')
            q++;
        else
            return q;
    }
    return end;
}

template <typename Char>
bool is_quoted(Char *p, Char *end)
{
    return p < end && *p == '"';
}

// The end of the cell at p: past a quoted part, the next separator.
template <typename Char>
Char *cell_end(Char *p, Char *end, unsigned char separator)
{
    if (is_quoted(p, end)) {
        p = closing_quote(p, end);
        if (p < end)
            p++;
    }
    return field_end(p, end, separator);
}

// The text of the quoted cell [p, stop) moved to p: what lies inside the
// quotes with "" as one quote, then whatever follows the closing quote.
// Answers its end; *inner_end is where the quoted part's text ends.
char *unquote_cell(char *p, char *stop, char **inner_end)
{
    char *closing = closing_quote(p, stop);
    char *out = p;
    for (char *q = p + 1; q < closing; q++) {
        *out++ = *q;
        if (*q == '"')
            q++;  // the second quote of a pair
    }
    *inner_end = out;
    for (char *q = closing < stop ? closing + 1 : stop; q < stop; q++)
        *out++ = *q;
    return out;
}

// The text of the cell [p, stop) as a copy: the line stays as read, since
// without a names line it is a record too.
std::string cell_text(const char *p, const char *stop)
{
    std::string text(p, stop);
    if (is_quoted(p, stop)) {
        char *inner_end = nullptr;
        text.resize(static_cast<std::size_t>(unquote_cell(text.data(), text.data() + text.size(), &inner_end) -
                                             text.data()));
    }
    return text;
}

// A line of white space alone (or nothing): no record. Separators make a
// line of empty values, which is one.
bool is_blank_line(const char *line, std::size_t length, const tab_options &opt)
{
    for (std::size_t i = 0; i < length; i++)
        if (line[i] == static_cast<char>(opt.separator) || !is_c_space(line[i]))
            return false;
    return true;
}

// The next line that is not blank; *lines counts every line read.
bool next_record_line(line_reader &in, const tab_options &opt, char **line, std::size_t *length, long *lines)
{
    while (in.next(line, length)) {
        ++*lines;
        if (!is_blank_line(*line, *length, opt))
            return true;
    }
    return false;
}

// Where a quoted cell in [from, end) opens without closing before end, as
// an offset from line, else -1; from is the start of a cell. Such a cell
// goes on in the next line, as CSV allows line breaks inside quotes.
long open_quote(const char *line, const char *from, const char *end, const tab_options &opt)
{
    if (!std::memchr(from, '"', static_cast<std::size_t>(end - from)))
        return -1;
    const unsigned char separator = static_cast<unsigned char>(opt.separator);
    const char *p = from;
    for (;;) {
        while (p < end && opt.whitespace[static_cast<unsigned char>(*p)])
            p++;
        if (is_quoted(p, end)) {
            const char *closing = closing_quote(p, end);
            if (closing == end)
                return static_cast<long>(p - line);
            p = closing + 1;
        }
        p = field_end(p, end, separator);
        if (p == end)
            return -1;
        p++;
    }
}

// As open_quote for the cells after the one that p lies in.
long open_quote_after(const char *line, const char *p, const char *end, const tab_options &opt)
{
    p = field_end(p, end, static_cast<unsigned char>(opt.separator));
    return p == end ? -1 : open_quote(line, p + 1, end, opt);
}

bool holds_nul(const char *line, std::size_t length)
{
    return std::memchr(line, '\0', length) != nullptr;
}

// The records of tab text one after another: a line, or more when a quoted
// cell holds line breaks (kept in its text as LF). A NUL byte, which would
// cut the text it lies in, and a quote that never closes refuse the file,
// naming the line.
class record_reader {
public:
    record_reader(line_reader &in, const tab_options &opt, const std::string &file)
        : in_(in), opt_(opt), file_(file)
    {
    }

    // The next record; blank lines before it are skipped unless asked not
    // to (the names line). False at the end of the file or on a failure
    // (code() tells which).
    bool next(char **line, std::size_t *length, bool skip_blank = true)
    {
        for (;;) {
            if (!take_line(line, length))
                return false;
            if (!skip_blank || !is_blank_line(*line, *length, opt_))
                break;
        }
        record_line = lines;
        const long open = open_quote(*line, *line, *line + *length, opt_);
        return open < 0 || join(line, length, open);
    }

    // Skips count records; answers how many it skipped, fewer when the
    // file has fewer.
    long skip(long count)
    {
        char *line;
        std::size_t length;
        for (long i = 0; i < count; i++)
            if (!next(&line, &length))
                return i;
        return count;
    }

    // 0 at the end of the file, else the code of what stopped the reading.
    int code() const { return code_; }

    long lines = 0;            // the file's lines read
    long record_line = 0;      // the line the last record starts on
    long spanning = 0;         // records read over more than one line
    long first_spanning = -1;  // the first of them: where it starts
    long first_spanning_end = -1;

private:
    bool take_line(char **line, std::size_t *length)
    {
        if (!in_.next(line, length)) {
            code_ = in_.failed() ? read_failure(in_) : 0;
            return false;
        }
        lines++;
        if (!holds_nul(*line, *length))
            return true;
        note_error_detail(ERR_TAB_FILE, "Cannot read " + file_ + ": line " + std::to_string(lines) +
                                            " holds a NUL byte (as UTF-16 text does: save it as UTF-8)");
        code_ = ERR_TAB_FILE;
        return false;
    }

    // The record whose quoted cell at offset open of the line goes on in
    // the lines after it, joined into one text.
    bool join(char **line, std::size_t *length, long open)
    {
        joined_.assign(*line, *length);
        long open_line = lines;
        for (;;) {
            // The cell is open up to here: its closing quote is sought in
            // the new line alone, so a long cell costs no second look.
            const std::size_t from = joined_.size();
            char *more;
            std::size_t n;
            if (!take_line(&more, &n)) {
                if (code_ == 0) {
                    note_error_detail(ERR_TAB_FILE, "Cannot read " + file_ + ": the quoted cell that opens on line " +
                                                        std::to_string(open_line) + " is never closed");
                    code_ = ERR_TAB_FILE;
                }
                return false;
            }
            joined_ += '\n';
            joined_.append(more, n);
            const char *begin = joined_.data();
            const char *end = begin + joined_.size();
            const char *closing = closing_quote(begin + from - 1, end);
            if (closing == end)
                continue;
            open = open_quote_after(begin, closing + 1, end, opt_);
            if (open < 0)
                break;
            open_line = lines;
        }
        if (spanning++ == 0) {
            first_spanning = record_line;
            first_spanning_end = lines;
        }
        *line = joined_.data();
        *length = joined_.size();
        return true;
    }

    line_reader &in_;
    const tab_options &opt_;
    const std::string &file_;
    std::string joined_;
    int code_ = 0;
};

// Records whose quoted cells hold line breaks are read whole: say so, as
// the file has fewer records than lines.
void warn_spanning_records(const record_reader &records)
{
    if (records.spanning == 0)
        return;
    std::string text = "Warning: a quoted cell holds line breaks: the record on line " +
                       std::to_string(records.first_spanning) + " runs to line " +
                       std::to_string(records.first_spanning_end) + " and is read as one";
    if (records.spanning > 1)
        text += " (" + std::to_string(records.spanning) + " records span lines)";
    msg_print(text.c_str());
}

// Number of columns of a name line: one more than its separators outside
// quoted cells.
long count_columns(const char *line, std::size_t length, char separator)
{
    const char *end = line + length;
    long n = 1;
    for (const char *p = cell_end(line, end, static_cast<unsigned char>(separator)); p < end;
         p = cell_end(p + 1, end, static_cast<unsigned char>(separator)))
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

// A names line that makes one field but holds commas or semicolons was
// most likely written with that separator: say how to split it.
void warn_one_field(const char *line, std::size_t length, char separator)
{
    std::size_t commas = 0, semicolons = 0;
    for (std::size_t i = 0; i < length; i++) {
        commas += line[i] == ',';
        semicolons += line[i] == ';';
    }
    if (commas + semicolons == 0 || separator == ',' || separator == ';')
        return;
    const char mark = commas >= semicolons ? ',' : ';';
    msg_printf("Warning: the names line makes one field but holds \"%c\"; to split the columns at \"%c\", load with -delim %d",
               mark, mark, mark);
}

// The names line; an empty first name, as data-frame libraries write the
// column of their row index, is made up as every empty one is.
int read_names(char *line, std::size_t length, const tab_options &opt, data_file_state &st, long line_number)
{
    const char separator = static_cast<char>(opt.separator);
    if (length == 0) {
        note_error_detail(ERR_BAD_FIELD_NAME, "Cannot read " + st.file_name + ": line " + std::to_string(line_number) +
                                                  ", which should hold the names of the fields, is empty");
        return ERR_BAD_FIELD_NAME;
    }
    long columns = count_columns(line, length, separator);
    if (opt.column_limit > 0 && opt.column_limit < columns)
        columns = opt.column_limit;
    st.columns.assign(static_cast<std::size_t>(columns), data_column());
    const char *p = line;
    const char *end = line + length;
    // numpy writes its names line after "# " (savetxt's comment mark): the
    // mark is no part of the first name.
    if (opt.header && length > 2 && line[0] == '#' && line[1] == ' ' && separator != ' ') {
        p += 2;
        while (p < end && *p == ' ')
            p++;
    }
    for (long i = 0; i < columns; i++) {
        const char *stop = cell_end(p, end, static_cast<unsigned char>(separator));
        const std::string text = cell_text(p, stop);
        if (opt.header)
            st.columns[static_cast<std::size_t>(i)].name = field_name(text.data(), text.size(), i);
        else
            st.columns[static_cast<std::size_t>(i)].name = "var" + std::to_string(i + 1);
        p = stop < end ? stop + 1 : end;
    }
    for (const data_column &col : st.columns)
        msg_printf(" - field <%s>", col.name.c_str());
    // Without a names line the first line is a record: nothing to hint at.
    if (opt.header && count_columns(line, length, separator) == 1)
        warn_one_field(line, length, separator);
    return 0;
}

// What a byte means to the classification; the separator and the
// white-space codes end a value whatever else they are.
// A blank (that neither ends a value nor counts as white space) may pad a
// number on either side, as programs that write numbers to a width do.
enum : uint8_t { KIND_DIGIT, KIND_STOP, KIND_MINUS, KIND_POINT, KIND_E, KIND_PLUS, KIND_BLANK, KIND_OTHER };

struct byte_kinds {
    uint8_t kind[256];
    bool digits_plain = true;  // no digit ends a value

    explicit byte_kinds(const tab_options &opt)
    {
        for (int c = 0; c < 256; c++)
            kind[c] = is_digit(static_cast<unsigned char>(c)) ? KIND_DIGIT
                      : c == '-'                              ? KIND_MINUS
                      : c == '.'                              ? KIND_POINT
                      : c == 'e' || c == 'E'                  ? KIND_E
                      : c == '+'                              ? KIND_PLUS
                      : c == ' '                              ? KIND_BLANK
                                                              : KIND_OTHER;
        for (int c = 0; c < 256; c++)
            if (opt.whitespace[c])
                kind[c] = KIND_STOP;
        kind[static_cast<unsigned char>(opt.separator)] = KIND_STOP;
        for (int c = '0'; c <= '9'; c++)
            digits_plain = digits_plain && kind[c] == KIND_DIGIT;
    }
};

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

char lower_ascii(char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Whether the text is the word, in any case.
bool is_word_in_any_case(std::string_view text, std::string_view word)
{
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); i++)
        if (lower_ascii(text[i]) != word[i])
            return false;
    return true;
}

// The words programs write for the floats that are no numbers, which read
// as floats: "nan" and "-nan" (as C prints a NaN with its sign bit set),
// and an infinity as C ("inf", "-inf"), R ("Inf", "-Inf") and Java
// ("Infinity", "-Infinity") write it, with a sign or without, in any case.
bool is_float_word(const unsigned char *p, const unsigned char *end)
{
    std::string_view word(reinterpret_cast<const char *>(p), static_cast<std::size_t>(end - p));
    if (word == "nan" || word == "-nan")
        return true;
    if (!word.empty() && (word.front() == '-' || word.front() == '+'))
        word.remove_prefix(1);
    return is_word_in_any_case(word, "inf") || is_word_in_any_case(word, "infinity");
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

// The class of one value, scanned from p up to the separator, a white-space
// code or the line end; p is left where the scan stopped. A number is a
// sign (optional), digits with a point among or after them (or a point and
// digits), and an exponent mark with a sign (optional) and digits, with
// blanks before and after it allowed; anything else, an incomplete number
// too ("-", ".", "1e", "-e"), is a text, and so is a value of blanks
// alone. Runs of digits, most of a number, take the short loop. An empty
// value is an int.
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

// Whether a number's text is the one a program writes for it: no leading
// zero before other digits, no "-0", digits on both sides of a point, and
// an exponent as printf, repr, R and JavaScript write one, with a sign
// ("1e-06", "2.5e+20", "1e-7"), or as Java writes one after a point
// ("1.0E-7", "1.0E10"). A quoted cell holding any other number ("007",
// "1e3", ".5", "+1") was quoted to keep it a text.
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

// With -na, the length of the value at p when it notes a missing one; 0
// when it does not (no notation is empty).
std::size_t missing_notation_length(const unsigned char *p, const unsigned char *end, const tab_options &opt)
{
    if (!opt.notations)
        return 0;
    const std::size_t n = value_length(p, end, opt);
    return is_missing_notation(reinterpret_cast<const char *>(p), n) ? n : 0;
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

// What the first pass learns of each column: its class, and the first
// whole number beyond the int range in it (line -1: none), which makes a
// column of whole numbers text.
struct column_scan {
    std::vector<int> classes;
    std::vector<long> wide_line;
    std::vector<std::string> wide_text;

    explicit column_scan(std::size_t columns = 0)
        : classes(columns, CLASS_NONE), wide_line(columns, -1), wide_text(columns)
    {
    }

    void note(std::size_t col, int cls, long line, const unsigned char *value, const unsigned char *end)
    {
        if (cls > classes[col])
            classes[col] = cls;
        if (cls == CLASS_WIDE && wide_line[col] < 0) {
            wide_line[col] = line;
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - value), 40);
            wide_text[col].assign(reinterpret_cast<const char *>(value), n);
        }
    }

    // A later share's scan, whose lines are numbered from line_offset + 1.
    void add(const column_scan &later, long line_offset)
    {
        for (std::size_t col = 0; col < classes.size(); col++) {
            classes[col] = std::max(classes[col], later.classes[col]);
            if (wide_line[col] < 0 && later.wide_line[col] >= 0) {
                wide_line[col] = line_offset + later.wide_line[col];
                wide_text[col] = later.wide_text[col];
            }
        }
    }
};

// What a line holds past its last field, p at the separator that ends the
// field's cell (or at the line end): 0 nothing but empty cells, 1 a value
// in the next cell and nothing after it, 2 more values.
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
    return 0;
}

// A cell's text as a warning quotes it: its first 40 bytes, a line break,
// a tab and other control characters written out ("\\n", "\\x0b"), so the
// warning stays one line.
std::string shown_cell_text(const char *text, std::size_t n)
{
    static const char hex[] = "0123456789abcdef";
    std::string shown;
    for (std::size_t i = 0; i < n && i < 40; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (c < 0x20 || c == 0x7f)
            shown += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else
            shown += static_cast<char>(c);
    }
    return shown;
}

// Cells of one kind in a column: how many, and the first one's line, text
// and float.
struct noted_cells {
    long count = 0;
    long first_line = -1;
    std::string first_text;
    float first_value = 0.0f;

    void note(const char *text, std::size_t n, long line, float value = 0.0f)
    {
        if (count++ == 0) {
            first_line = line;
            first_text = shown_cell_text(text, n);
            first_value = value;
        }
    }

    // The cells of later records (a later share, whose lines are numbered
    // from line_offset + 1).
    void add(const noted_cells &later, long line_offset = 0)
    {
        if (count == 0 && later.count > 0) {
            first_line = line_offset + later.first_line;
            first_text = later.first_text;
            first_value = later.first_value;
        }
        count += later.count;
    }

    // " (N cells)" when there is more than one.
    std::string count_text() const { return count > 1 ? " (" + std::to_string(count) + " cells)" : ""; }
};

// What the values of a column met: in a text column the cells that read
// as numbers and those that do not, so that a numeric column made text by
// a few cells ("NA") can be named with the first of them; in a number
// column the empty cells read as 0, and in a float column the numbers
// beyond the float range (read as inf), the nans, and the numbers a float
// does not keep (digits lost, or too small and read as 0).
struct text_cells {
    long numbers = 0;
    long marks = 0;  // texts that are usual marks of a missing value
    long comma_numbers = 0;  // texts that are numbers written with a decimal comma
    noted_cells texts;
    noted_cells empty;
    noted_cells beyond;
    noted_cells nans;
    noted_cells lost;
    noted_cells underflow;
};

// The float of a number's text (value, its double; digits, its significant
// digits), noting in the column's cells a number beyond the float range
// (read as inf) and one the float does not keep.
float note_float(const char *text, std::size_t n, int digits, double value, text_cells &c, long line)
{
    const float f = static_cast<float>(value);
    if (std::isinf(f)) {
        c.beyond.note(text, n, line);
        return f;
    }
    switch (fit_in_float(text, n, digits, value, f)) {
    case float_fit::digits_lost:
        c.lost.note(text, n, line, f);
        break;
    case float_fit::underflow:
        c.underflow.note(text, n, line);
        break;
    case float_fit::kept:
        break;
    }
    return f;
}

// The float of a plain number's text, noted as note_float notes it.
float note_plain_float(const char *text, std::size_t n, const plain_decimal &number, text_cells &c, long line)
{
    const double value = plain_decimal_double(number, text, n);
    const float f = static_cast<float>(value);
    float_fit fit = float_fit::kept;
    if (fit_of_whole_number(f, number.significand, number.exponent, number.digits, &fit)) {
        if (fit == float_fit::digits_lost)
            c.lost.note(text, n, line, f);
        return f;
    }
    return note_float(text, n, number.digits, value, c, line);
}

// The values of a column read in the first pass while every cell of it is
// empty, a noted missing value or a number as programs write numbers
// ("-12", "0.5", "1.25e-07"): the second pass then leaves the column alone,
// and a file of such columns is read once. The values are kept as the
// second pass would read them: ints while the column holds nothing but
// whole numbers, then floats. An int a float would not hold as the text
// reads (beyond 2^24, "-0") leaves the column to the second pass once it
// turns float, as a cell of another form does at once.
struct kept_column {
    bool kept = true;
    void *values = nullptr;  // int32_t or float items (alloc_sized_block)
    bool floats = false;
    bool ints_beyond_floats = false;
    text_cells cells;  // the empty cells, and numbers beyond the float range or not kept
};

struct kept_values {
    std::vector<kept_column> columns;  // those of the names line
    long kept = 0;                     // columns still kept
    long count = 0;                    // records read
    long capacity = 0;

    kept_values() = default;
    kept_values(const kept_values &) = delete;
    kept_values &operator=(const kept_values &) = delete;
    kept_values(kept_values &&) = default;
    kept_values &operator=(kept_values &&) = default;
    ~kept_values()
    {
        for (kept_column &k : columns)
            large_block_free(k.values);
    }

    void start(std::size_t n)
    {
        columns.assign(n, kept_column());
        kept = static_cast<long>(n);
    }

    void drop(kept_column &k)
    {
        if (!k.kept)
            return;
        large_block_free(k.values);
        k.values = nullptr;
        k.kept = false;
        kept--;
    }
};

// Whether a file's numbers can be kept in the first pass: no byte of a
// number ends a value there (a separator or white-space code that is a
// digit, a point, a sign or "e"), and the cells are read as numbers.
bool numbers_can_be_kept(const tab_options &opt, const byte_kinds &bytes)
{
    for (const unsigned char c : std::string_view("0123456789+-.eE"))
        if (bytes.kind[c] == KIND_STOP)
            return false;
    return !opt.raw && opt.first < 0;
}

// Room for one more record in every kept column: at the first record for
// as many as the rest of the file holds at that line's length (with some
// to spare), later twice as many. A column without room is left to the
// second pass. Whether any column is still kept. Threads reading shares
// of a file call it at once: the blocks are no scratch blocks until a
// field takes them.
bool make_room(kept_values &kept, std::size_t line_length, long long rest_bytes)
{
    if (kept.kept == 0 || kept.count < kept.capacity)
        return kept.kept > 0;
    long long capacity = 2LL * kept.capacity;
    if (kept.capacity == 0)
        capacity = rest_bytes / static_cast<long long>(line_length + 1) * 9 / 8 + 16;
    capacity = std::clamp<long long>(capacity, kept.count + 1, INT_MAX);
    const bool fits = request_fits(static_cast<double>(capacity), 4);
    const std::size_t bytes = static_cast<std::size_t>(capacity) * 4;
    for (kept_column &k : kept.columns) {
        if (!k.kept)
            continue;
        void *more = !fits ? nullptr : kept.capacity == 0 ? alloc_sized_block(bytes) : std::realloc(k.values, bytes);
        if (more)
            k.values = more;
        else
            kept.drop(k);
    }
    kept.capacity = static_cast<long>(capacity);
    return kept.kept > 0;
}

void keep_int(kept_column &k, long record, int32_t value)
{
    if (k.floats)
        static_cast<float *>(k.values)[record] = static_cast<float>(value);
    else
        static_cast<int32_t *>(k.values)[record] = value;
}

// The ints read so far as floats, from here on floats; false, the column
// dropped, when an int would read as another float.
bool turn_floats(kept_values &kept, kept_column &k, long records)
{
    if (k.floats)
        return true;
    if (k.ints_beyond_floats) {
        kept.drop(k);
        return false;
    }
    int32_t *ints = static_cast<int32_t *>(k.values);
    float *floats = static_cast<float *>(k.values);
    for (long i = 0; i < records; i++)
        floats[i] = static_cast<float>(ints[i]);
    k.floats = true;
    return true;
}

// The class of a whole number as whole_number_class gives it.
int plain_whole_class(const plain_decimal &number)
{
    if (number.digits != 10)
        return number.digits < 10 ? CLASS_INT : CLASS_WIDE;
    return number.significand <= uint64_t{INT32_MAX} + number.negative ? CLASS_INT : CLASS_WIDE;
}

// A plain number [text, stop) of class cls into record `record`.
void keep_number(kept_column &k, long record, const plain_decimal &number, const char *text, const char *stop,
                 int cls, long line)
{
    if (cls == CLASS_INT && !k.floats) {
        const int64_t magnitude = static_cast<int64_t>(number.significand);
        k.ints_beyond_floats = k.ints_beyond_floats || magnitude > (int64_t{1} << 24) ||
                               (number.negative && magnitude == 0);
        keep_int(k, record, static_cast<int32_t>(number.negative ? -magnitude : magnitude));
        return;
    }
    const std::size_t n = static_cast<std::size_t>(stop - text);
    static_cast<float *>(k.values)[record] = note_plain_float(text, n, number, k.cells, line);
}

// Keeps the cell at p (white space before it skipped) as record `record` of
// the column, p left past its value, with its class; false, p as it was,
// for a cell of another form (quoted, a word, blanks around a number),
// which the classification reads instead.
bool keep_cell(kept_values &kept, kept_column &k, const unsigned char *&p, const unsigned char *end,
               const tab_options &opt, const byte_kinds &bytes, long line, int *cls)
{
    const long record = kept.count;
    const char *text = reinterpret_cast<const char *>(p);
    if (p == end || bytes.kind[*p] == KIND_STOP) {
        *cls = CLASS_INT;  // empty
        keep_int(k, record, opt.has_missing ? opt.missing : 0);
        if (!opt.has_missing)
            k.cells.empty.note(text, 0, line);
        return true;
    }
    plain_decimal number;
    const char *stop = scan_plain_decimal(text, reinterpret_cast<const char *>(end), &number);
    if (!stop) {
        // A number starts with a digit or a minus and a digit, and no
        // notation holds a digit (nor ends inside a number here, see
        // numbers_can_be_kept): only a cell that is no number can be one.
        const std::size_t n = missing_notation_length(p, end, opt);
        if (n == 0)
            return false;
        *cls = CLASS_INT;
        keep_int(k, record, opt.missing);
        p += n;
        return true;
    }
    if (stop < reinterpret_cast<const char *>(end) && bytes.kind[static_cast<unsigned char>(*stop)] != KIND_STOP)
        return false;
    *cls = number.whole ? plain_whole_class(number) : CLASS_FLOAT;
    if ((*cls != CLASS_INT || k.floats) && !turn_floats(kept, k, record))
        return false;
    keep_number(k, record, number, text, stop, *cls, line);
    p = reinterpret_cast<const unsigned char *>(stop);
    return true;
}

// The kept columns from `col` on of a line that ends before them: their
// cells are empty.
void keep_missing_cells(kept_values *kept, std::size_t col, const tab_options &opt, long line)
{
    for (; kept && col < kept->columns.size(); col++) {
        kept_column &k = kept->columns[col];
        if (!k.kept)
            continue;
        keep_int(k, kept->count, opt.has_missing ? opt.missing : 0);
        if (!opt.has_missing)
            k.cells.empty.note("", 0, line);
    }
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
// read with row names in front); answers values_past for the last field.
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
                return 0;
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

int classify_line(const char *line, std::size_t length, const tab_options &opt, const byte_kinds &bytes,
                  column_scan &scan, long line_number, kept_values *kept = nullptr)
{
    const int past = classify_cells(line, length, opt, bytes, scan, line_number, kept);
    if (kept)
        kept->count++;
    return past;
}

// Lines with values past the last field: how many, the first one's number
// (counted from the share's first line until the shares are joined), and
// how many hold exactly one value more.
struct extra_values {
    long lines = 0;
    long first_line = -1;
    long one_more = 0;

    void note(long line, int past)
    {
        if (past == 0)
            return;
        one_more += past == 1;
        if (lines++ == 0)
            first_line = line;
    }
};

// The field of the row names in front of a names line one name short.
constexpr const char *row_names_field = "_rownames";

void take_row_names(data_file_state &st)
{
    data_column names;
    names.name = row_names_field;
    st.columns.insert(st.columns.begin(), std::move(names));
    msg_printf("Warning: every record holds one value more than the line of names: the first column holds row names, read as field %s, and the names go to the columns after it",
               row_names_field);
}

void warn_extra_values(const extra_values &extra, long fields)
{
    if (extra.lines == 0)
        return;
    std::string text = "Warning: line " + std::to_string(extra.first_line) + " holds more values than the " +
                       std::to_string(fields) + " fields; values past the last field are not read";
    if (extra.lines > 1)
        text += " (" + std::to_string(extra.lines) + " lines)";
    msg_print(text.c_str());
}

struct text_tally {
    const byte_kinds *bytes = nullptr;
    std::vector<text_cells> columns;
};

// Whether a text is a number written with a decimal comma, as locales
// that use one write numbers: a sign, digits (points among them, as
// thousands marks: "1.234,5"), a comma and digits.
bool is_decimal_comma_number(const char *text, std::size_t n)
{
    const char *p = text, *end = text + n;
    if (p < end && (*p == '-' || *p == '+'))
        p++;
    const char *whole = p;
    while (p < end && (is_digit(static_cast<unsigned char>(*p)) || (*p == '.' && p > whole)))
        p++;
    if (p == whole || p == end || *p != ',' || p[-1] == '.')
        return false;
    const char *fraction = ++p;
    while (p < end && is_digit(static_cast<unsigned char>(*p)))
        p++;
    return p == end && p > fraction;
}

// A cell that reads as a number is counted as a number; a quoted one in a
// form programs do not write numbers in ("007", "1e3") counts as a text
// that made the column text, which the column's warning names.
void tally_text_cell(text_tally &tally, std::size_t col, const char *text, std::size_t n, bool quoted, long line)
{
    if (n == 0 || !tally.bytes)
        return;
    text_cells &c = tally.columns[col];
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *end = p + n;
    if (classify_value(p, end, *tally.bytes) != CLASS_STRING && p == end &&
        (!quoted || is_plain_number(reinterpret_cast<const unsigned char *>(text), end))) {
        c.numbers++;
        return;
    }
    c.marks += is_missing_notation(text, n);
    c.comma_numbers += is_decimal_comma_number(text, n);
    c.texts.note(text, n, line);
}

// The cells of later records (a later share, its lines numbered from
// line_offset + 1) added to those of earlier ones.
void add_cells(text_cells &a, const text_cells &b, long line_offset = 0)
{
    a.numbers += b.numbers;
    a.marks += b.marks;
    a.comma_numbers += b.comma_numbers;
    a.texts.add(b.texts, line_offset);
    a.empty.add(b.empty, line_offset);
    a.beyond.add(b.beyond, line_offset);
    a.nans.add(b.nans, line_offset);
    a.lost.add(b.lost, line_offset);
    a.underflow.add(b.underflow, line_offset);
}

// The tallies of later records (a later share) added to those of earlier ones.
void merge_tally(text_tally &into, const text_tally &later)
{
    for (std::size_t col = 0; col < into.columns.size() && col < later.columns.size(); col++)
        add_cells(into.columns[col], later.columns[col]);
}

// One warning per column of whole numbers read as text because some do not
// fit an int: the field and the first such number's line.
void warn_wide_columns(const column_scan &scan, const data_file_state &st)
{
    for (std::size_t col = 0; col < scan.classes.size() && col < st.columns.size(); col++) {
        if (scan.classes[col] != CLASS_WIDE)
            continue;
        const std::string text = "Warning: field " + st.columns[col].name +
                                 " is read as text: its whole numbers do not all fit 32 bits (line " +
                                 std::to_string(scan.wide_line[col]) + " holds " + scan.wide_text[col] + ")";
        msg_print(text.c_str());
    }
}

// A text column whose texts are mostly numbers written with a decimal
// comma ("1,5"), first of all the one a warning names: the field, the
// cell and how to read them as numbers. Whether it warned.
bool warn_decimal_commas(const text_cells &c, const std::string &field)
{
    const noted_cells &t = c.texts;
    if (t.count == 0 || c.comma_numbers * 2 <= t.count ||
        !is_decimal_comma_number(t.first_text.data(), t.first_text.size()))
        return false;
    std::string text = "Warning: field " + field + " is read as text: line " + std::to_string(t.first_line) +
                       " holds \"" + t.first_text + "\", a number written with a decimal comma";
    if (c.comma_numbers > 1)
        text += " (" + std::to_string(c.comma_numbers) + " cells)";
    text += "; load reads numbers with a decimal point: write the file with points (\"1.5\", no thousands marks)";
    msg_print(text.c_str());
    return true;
}

// A text column whose cells are mostly numbers, or numbers and marks of
// missing values alone: the field, the file's line and the cell that made
// it text.
void warn_text_column(const text_cells &c, const std::string &field)
{
    const noted_cells &t = c.texts;
    if (warn_decimal_commas(c, field))
        return;
    if (t.count == 0 || c.numbers == 0 || (c.numbers <= t.count && c.marks < t.count))
        return;
    std::string text = "Warning: field " + field + " is read as text: line " + std::to_string(t.first_line) +
                       " holds \"" + t.first_text + "\"";
    if (t.count > 1)
        text += " (" + std::to_string(t.count) + " cells are not numbers)";
    if (is_missing_notation(t.first_text.data(), t.first_text.size()))
        text += "; load with -md CODE -na to read it as missing";
    msg_print(text.c_str());
}

// A number column's empty cells, read as 0 without -md.
void warn_empty_cells(const noted_cells &empty, const std::string &field)
{
    if (empty.count == 0)
        return;
    const std::string text = "Warning: field " + field + " holds " +
                             (empty.count > 1 ? std::to_string(empty.count) + " empty cells" : "an empty cell") +
                             ", read as 0 (line " + std::to_string(empty.first_line) +
                             (empty.count > 1 ? " is the first" : "") +
                             "); load with -md CODE to read " + (empty.count > 1 ? "them" : "it") + " as missing";
    msg_print(text.c_str());
}

// A float column's numbers beyond the float range, read as inf.
void warn_beyond_floats(const noted_cells &beyond, const std::string &field)
{
    if (beyond.count == 0)
        return;
    const std::string text = "Warning: field " + field + " holds numbers beyond the float range, read as inf: line " +
                             std::to_string(beyond.first_line) + " holds " + beyond.first_text + beyond.count_text();
    msg_print(text.c_str());
}

// A float column's nans, which statistics over the field would answer.
void warn_nans(const noted_cells &nans, const std::string &field)
{
    if (nans.count == 0)
        return;
    const std::string text = "Warning: field " + field + " holds nan, which is no number: line " +
                             std::to_string(nans.first_line) + " holds " + nans.first_text + nans.count_text() +
                             "; load with -md CODE -na to read it as missing";
    msg_print(text.c_str());
}

std::string shortest_float_text(float value)
{
    std::string text;
    append_shortest_float(text, value);
    return text;
}

// A float column's numbers the float does not keep, in one line: those
// that lose digits and those too small, read as 0.
void warn_float_digits(const text_cells &c, const std::string &field)
{
    if (c.lost.count == 0 && c.underflow.count == 0)
        return;
    std::string text = "Warning: field " + field + " holds ";
    if (c.lost.count > 0) {
        text += "numbers with more digits than a 32-bit float keeps (about 7): line " +
                std::to_string(c.lost.first_line) + " holds " + c.lost.first_text + ", read as " +
                shortest_float_text(c.lost.first_value) + c.lost.count_text();
        if (c.underflow.count > 0)
            text += ", and ";
    }
    if (c.underflow.count > 0)
        text += "numbers too small for a 32-bit float, read as 0: line " + std::to_string(c.underflow.first_line) +
                " holds " + c.underflow.first_text + c.underflow.count_text();
    msg_print(text.c_str());
}

// What the values of every column met, one line per field and kind.
void warn_read_values(const text_tally &tally, const data_file_state &st)
{
    for (std::size_t col = 0; col < tally.columns.size() && col < st.columns.size(); col++) {
        const text_cells &c = tally.columns[col];
        const std::string &field = st.columns[col].name;
        warn_text_column(c, field);
        warn_empty_cells(c.empty, field);
        warn_beyond_floats(c.beyond, field);
        warn_nans(c.nans, field);
        warn_float_digits(c, field);
    }
}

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

// One record line (the file's line line_number) into item `record` of every
// column but those the first pass read (kept_fields: one flag a column).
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

// From this many bytes of lines on, threads share the two passes; each
// reads its own part of the file through a reader of its own.
constexpr long long share_min_bytes = 1 << 20;

// The lines of the file that start in [begin, end): one thread's share.
struct line_share {
    long long begin = 0;
    long long end = 0;
    long lines = 0;       // record lines, counted by the first pass
    long all_lines = 0;   // blank ones too
    long first_line = 0;  // the number of its first record line among all
    long line_number = 0; // the file's line number of the line before its first
    column_scan scan;
    extra_values extra;
    kept_values kept;  // the values the first pass keeps, of the share's records
    text_tally tally;
    int code = 0;
    bool one_reader = false;  // a line the shares cannot read alone: see read_tab_text
};

// The shares of [begin, end) for the threads the engine may use; none when
// the lines are too few to be worth them.
std::vector<line_share> make_shares(long long begin, long long end, std::size_t columns)
{
    const long long bytes = end - begin;
    const long long threads = std::min<long long>(worker_threads(), bytes / (share_min_bytes / 4));
    std::vector<line_share> shares;
    if (threads < 2 || bytes < share_min_bytes)
        return shares;
    shares.resize(static_cast<std::size_t>(threads));
    for (long long i = 0; i < threads; i++) {
        line_share &s = shares[static_cast<std::size_t>(i)];
        s.begin = begin + bytes * i / threads;
        s.end = begin + bytes * (i + 1) / threads;
        s.scan = column_scan(columns);
    }
    return shares;
}

// job(share) for every share, the first on the calling thread; a thread that
// cannot be started leaves its share to the calling thread.
template <class Job>
void run_shares(std::vector<line_share> &shares, const Job &job)
{
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < shares.size(); i++) {
        try {
            threads.emplace_back([&job, &shares, i] { job(shares[i]); });
        } catch (const std::system_error &) {
            job(shares[i]);
        }
    }
    job(shares[0]);
    for (std::thread &t : threads)
        t.join();
}

// The first code a share answered, in file order.
int share_code(const std::vector<line_share> &shares)
{
    for (const line_share &s : shares)
        if (s.code != 0)
            return s.code;
    return 0;
}

// A reader of its own at the share's first line.
bool open_share(line_reader &r, const data_file_state &st, const line_share &s)
{
    return r.open(st.file_name.c_str()) && r.seek_line(s.begin);
}

// First pass of a share: its lines counted and classified.
void classify_share(line_share &s, const data_file_state &st, const tab_options &opt, const byte_kinds &bytes)
{
    line_reader r;
    if (!open_share(r, st, s)) {
        s.code = ERR_FILE_READ;
        return;
    }
    char *line;
    std::size_t length;
    while (r.position() < s.end && r.next(&line, &length)) {
        s.all_lines++;
        if (holds_nul(line, length) || open_quote(line, line, line + length, opt) >= 0) {
            s.one_reader = true;
            return;
        }
        if (is_blank_line(line, length, opt))
            continue;
        kept_values *kept = make_room(s.kept, length, s.end - r.position()) ? &s.kept : nullptr;
        s.extra.note(s.all_lines, classify_line(line, length, opt, bytes, s.scan, s.all_lines, kept));
        s.lines++;
    }
    if (r.failed())
        s.code = read_failure(r);
}

// Second pass of a share: line n of the file's lines is record n - skip.
void read_share(line_share &s, data_file_state &st, const tab_options &opt, long skip,
                const std::string &missing_text, const std::vector<char> &kept_fields)
{
    line_reader r;
    if (!open_share(r, st, s)) {
        s.code = ERR_END_OF_FILE;
        return;
    }
    char *line;
    std::size_t length;
    long line_number = s.line_number;
    for (long n = s.first_line; n < s.first_line + s.lines && n - skip < st.records; n++) {
        if (!next_record_line(r, opt, &line, &length, &line_number)) {
            s.code = read_failure(r);
            return;
        }
        if (n >= skip &&
            (s.code = read_values(line, length, opt, st, n - skip, line_number, missing_text, s.tally,
                                  kept_fields)) != 0)
            return;
    }
}

// Whether any share met a line that a share cannot read on its own: a
// quoted cell going on in the next line (a share may start inside it) or a
// NUL byte, which one reader names with its line.
bool shares_need_one_reader(const std::vector<line_share> &shares)
{
    for (const line_share &s : shares)
        if (s.one_reader)
            return true;
    return false;
}

// Whether a kept column can be a field of the type: ints for an int field,
// floats for a float field (ints too, turned floats if they read as the
// same).
bool kept_column_fits(kept_values &kept, kept_column &k, int type)
{
    if (!k.kept || !k.values)
        return false;
    if (type == TYPE_INT)
        return !k.floats;
    return type == TYPE_FLOAT && turn_floats(kept, k, kept.count);
}

// The fields the first pass read whole (one reader) take its values, and
// kept_cells what they met; kept_fields flags them.
int take_kept_values(kept_values &kept, data_file_state &st, std::vector<text_cells> &kept_cells,
                     std::vector<char> &kept_fields)
{
    for (std::size_t i = 0; i < kept.columns.size() && i < st.columns.size(); i++) {
        kept_column &k = kept.columns[i];
        if (kept.count != st.records || !kept_column_fits(kept, k, st.columns[i].type))
            continue;
        // Room guessed from a first line much shorter than the rest goes
        // back; the usual eighth to spare stays, so that the block serves
        // the same file's next load.
        if (kept.capacity > 2 * kept.count + 1024)
            if (void *fitted = std::realloc(k.values, 4 * static_cast<std::size_t>(kept.count)))
                k.values = fitted;
        if (!scratch_list_block(&command_scratch, k.values))
            return ERR_NO_MEMORY;
        st.columns[i].items = k.values;
        k.values = nullptr;
        kept_cells[i] = std::move(k.cells);
        kept_fields[i] = 1;
    }
    return 0;
}

// The same from the shares: a field whose values every share kept takes
// them, copied into one block by the shares' threads, and what they met
// with the shares' lines numbered among all.
int take_kept_shares(std::vector<line_share> &shares, data_file_state &st, std::vector<text_cells> &kept_cells,
                     std::vector<char> &kept_fields)
{
    long lines = 0;
    for (const line_share &s : shares)
        lines += s.lines;
    if (lines != st.records)
        return 0;  // a range of the records: the second pass reads them
    for (std::size_t i = 0; i < st.columns.size(); i++) {
        bool whole = true;
        for (line_share &s : shares)
            whole = whole && i < s.kept.columns.size() &&
                    (s.lines == 0 ||
                     (s.kept.count == s.lines && kept_column_fits(s.kept, s.kept.columns[i], st.columns[i].type)));
        if (!whole)
            continue;
        const int rc = alloc_unset_vector(st.columns[i].type, st.records, &st.columns[i].items);
        if (rc != 0)
            return rc;
        for (const line_share &s : shares)
            add_cells(kept_cells[i], s.kept.columns[i].cells, s.line_number);
        kept_fields[i] = 1;
    }
    if (std::count(kept_fields.begin(), kept_fields.end(), 1) == 0)
        return 0;
    run_shares(shares, [&](line_share &s) {
        for (std::size_t i = 0; i < st.columns.size(); i++)
            if (kept_fields[i] && s.lines > 0)
                std::memcpy(static_cast<char *>(st.columns[i].items) + 4 * s.first_line, s.kept.columns[i].values,
                            4 * static_cast<std::size_t>(s.lines));
    });
    return 0;
}

// Items for the fields the first pass did not read. The second pass writes
// every number of them, so those start unset; texts start null, as a
// failed read frees what was copied so far.
int allocate_other_columns(data_file_state &st, const std::vector<char> &kept_fields)
{
    for (std::size_t i = 0; i < st.columns.size(); i++) {
        if (kept_fields[i])
            continue;
        const int type = st.columns[i].type;
        const int rc = type == TYPE_STRING
                           ? alloc_typed_vector(type, static_cast<int>(st.records), &st.columns[i].items)
                           : alloc_unset_vector(type, st.records, &st.columns[i].items);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// -start beyond the file's records (count of them): code, with a detail.
int refuse_start_past_end(const data_file_state &st, long start, long count, int code)
{
    std::string text = "Cannot read " + st.file_name + ": ";
    if (count == 0)
        text += "it holds no records";
    else
        text += "-start " + std::to_string(start) + " lies past its last record, " + std::to_string(count - 1) +
                " (records count from 0)";
    note_error_detail(code, std::move(text));
    return code;
}

// "nan" in any case, with a sign or without, as programs write a float
// that is no number.
bool is_nan_word(std::string_view value)
{
    if (!value.empty() && (value.front() == '-' || value.front() == '+'))
        value.remove_prefix(1);
    return is_word_in_any_case(value, "nan");
}

}  // namespace

bool is_missing_notation(const char *text, std::size_t length)
{
    const std::string_view value(text, length);
    return value == "NA" || value == "." || value == "-" || is_nan_word(value);
}

namespace {

// The byte kinds of the engine's own tab text: TAB-separated, no white-space
// codes.
const byte_kinds &saved_text_bytes()
{
    static const byte_kinds bytes{tab_options{}};
    return bytes;
}

// The class a text takes as an unquoted cell of the engine's tab text.
int saved_cell_class(const char *text, std::size_t length)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *end = p + length;
    const int cls = classify_value(p, end, saved_text_bytes());
    return p == end ? cls : CLASS_STRING;
}

}  // namespace

bool tab_text_needs_quotes(const char *text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    if (length == 0)
        return false;
    return text[0] == '"' || text[length - 1] == '\r' || saved_cell_class(text, length) != CLASS_STRING;
}

bool tab_text_is_one_cell(const char *text)
{
    const char *p = text ? text : "";
    const char *end = p + std::strlen(p);
    if (is_quoted(p, end)) {
        p = closing_quote(p, end);
        if (p == end)
            return false;
        p++;
    }
    return std::strpbrk(p, "\t\n") == nullptr && (p == end || end[-1] != '\r');
}

bool tab_texts_load_as_numbers(char *const *texts, long count)
{
    // The column's class as the reader makes it of the cells as written:
    // empty ones and quoted numbers in their plain form keep it numeric.
    // A field of nothing but empty texts is written as "" cells: text.
    int column = CLASS_NONE;
    bool any = false;
    for (long i = 0; i < count; i++) {
        const char *text = texts[i];
        const std::size_t length = text ? std::strlen(text) : 0;
        any = any || length > 0;
        int cls = length == 0 ? CLASS_INT : saved_cell_class(text, length);
        const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
        if ((cls == CLASS_INT || cls == CLASS_FLOAT) && length > 0 && !is_plain_number(p, p + length))
            cls = CLASS_STRING;
        column = std::max(column, cls);
    }
    return any && (column == CLASS_INT || column == CLASS_FLOAT);
}

int read_tab_text(line_reader &in, data_file_state &st, const tab_options &opt)
{
    if (!in.rewind())
        return ERR_FILE_READ;
    record_reader records(in, opt, st.file_name);
    char *line;
    std::size_t length;
    long start = opt.first > 0 ? opt.first : 0;
    // Without a header the first "start" records are skipped before the line
    // that counts the columns; that line is a record too.
    long first_index = 0;
    if (!opt.header) {
        const long skipped = records.skip(start);
        if (skipped < start)
            return records.code() ? records.code() : refuse_start_past_end(st, start, skipped, ERR_END_OF_LINE);
        first_index = start;
    }
    const long long names_at = in.position();
    const long lines_before_names = records.lines;
    // With a names line this is the file's first line, which is there.
    if (!records.next(&line, &length, !opt.header))
        return records.code() ? records.code() : refuse_start_past_end(st, start, start, ERR_END_OF_LINE);
    int rc = read_names(line, length, opt, st, records.lines);
    if (rc != 0)
        return rc;
    // Values past a column limit the load asked for are no surprise.
    const bool tell_extra = opt.column_limit <= 0 || opt.column_limit >= count_columns(line, length, static_cast<char>(opt.separator));

    // The lines classified: after the names, or from the names on when they
    // are a record too.
    const long long lines_at = opt.header ? in.position() : names_at;
    const long lines_before = opt.header ? records.lines : lines_before_names;
    // One column more than the names: the cell after the last field.
    std::vector<line_share> shares = make_shares(lines_at, in.position() + in.remaining(), st.columns.size() + 1);
    column_scan scan(st.columns.size() + 1);
    const byte_kinds bytes(opt);
    const bool keep_numbers = numbers_can_be_kept(opt, bytes);
    long classified = 0;
    extra_values extra;
    kept_values kept;
    if (!shares.empty()) {
        for (line_share &s : shares)
            if (keep_numbers)
                s.kept.start(st.columns.size());
        run_shares(shares, [&](line_share &s) { classify_share(s, st, opt, bytes); });
        if ((rc = share_code(shares)) != 0)
            return rc;
        if (shares_need_one_reader(shares))
            shares.clear();
    }
    if (!shares.empty()) {
        long line_number = lines_before;
        for (line_share &s : shares) {
            s.first_line = classified;
            s.line_number = line_number;
            if (s.extra.lines > 0 && extra.lines == 0)
                extra.first_line = line_number + s.extra.first_line;
            extra.lines += s.extra.lines;
            extra.one_more += s.extra.one_more;
            classified += s.lines;
            scan.add(s.scan, line_number);
            line_number += s.all_lines;
        }
    } else {
        if (!in.seek_line(lines_at))
            return ERR_FILE_READ;
        records.lines = lines_before;
        if (keep_numbers)
            kept.start(st.columns.size());
        while (records.next(&line, &length)) {
            kept_values *keeping = make_room(kept, length, in.remaining()) ? &kept : nullptr;
            extra.note(records.record_line,
                       classify_line(line, length, opt, bytes, scan, records.record_line, keeping));
            classified++;
        }
        if (records.code() != 0)
            return records.code();
    }
    if (classified == 0) {
        note_error_detail(ERR_RECORD_COUNT, "Cannot read " + st.file_name + ": it holds no records after its line of names");
        return ERR_RECORD_COUNT;
    }
    // A names line one name short of every record names the columns after
    // the first, which holds row names.
    const bool row_names = opt.header && tell_extra && extra.one_more == classified;
    if (row_names)
        take_row_names(st);
    for (std::size_t i = 0; i < st.columns.size(); i++)
        st.columns[i].type = opt.raw                          ? TYPE_STRING
                             : scan.classes[i] == CLASS_INT   ? TYPE_INT
                             : scan.classes[i] == CLASS_FLOAT ? TYPE_FLOAT
                                                              : TYPE_STRING;
    if (tell_extra && !row_names)
        warn_extra_values(extra, static_cast<long>(st.columns.size()));
    if (!opt.raw)
        warn_wide_columns(scan, st);
    warn_spanning_records(records);

    long total = first_index + classified;  // records, numbered from the file's first
    if (start >= total)
        return refuse_start_past_end(st, start, total, ERR_END_OF_FILE);
    long last = total - 1;
    if (opt.last >= 0 && opt.last < last)
        last = opt.last;
    if (last < start)
        return ERR_RECORD_COUNT;
    if (last - start + 1 > INT_MAX)
        return ERR_RECORD_COUNT;
    st.records = last - start + 1;
    // The fields whose values the first pass kept take them; the second
    // pass reads the others, when there are any.
    st.capacity = st.records;
    std::vector<char> kept_fields(st.columns.size(), 0);
    std::vector<text_cells> kept_cells(st.columns.size());
    rc = shares.empty() ? take_kept_values(kept, st, kept_cells, kept_fields)
                        : take_kept_shares(shares, st, kept_cells, kept_fields);
    if (rc == 0)
        rc = allocate_other_columns(st, kept_fields);
    if (rc != 0)
        return rc;

    std::string missing_text = std::to_string(opt.missing);
    text_tally tally;
    tally.bytes = &bytes;
    tally.columns.resize(st.columns.size());
    if (std::count(kept_fields.begin(), kept_fields.end(), 0) == 0) {
    } else if (!shares.empty()) {
        // With a header the records start `start` records after the names.
        const long skip = opt.header ? start : 0;
        for (line_share &s : shares)
            s.tally = tally;
        run_shares(shares, [&](line_share &s) { read_share(s, st, opt, skip, missing_text, kept_fields); });
        if ((rc = share_code(shares)) != 0)
            return rc;
        for (const line_share &s : shares)
            merge_tally(tally, s.tally);
    } else {
        records.lines = 0;
        if (!in.rewind() || (opt.header && !records.next(&line, &length, false)) || records.skip(start) < start)
            return ERR_END_OF_FILE;
        for (long record = 0; record < st.records; record++) {
            if (!records.next(&line, &length))
                return records.code() ? records.code() : read_failure(in);
            rc = read_values(line, length, opt, st, record, records.record_line, missing_text, tally, kept_fields);
            if (rc != 0)
                return rc;
        }
    }
    for (std::size_t i = 0; i < st.columns.size(); i++)
        if (kept_fields[i])
            tally.columns[i] = std::move(kept_cells[i]);
    warn_read_values(tally, st);
    return 0;
}

}  // namespace ril
