// Classifying the values of tab text and so its columns: int, a column of
// whole numbers beyond 32 bits, float or string; what the first pass
// learns of each column and of lines with values past the last field.
// Internal to the tab-text reader.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/tab_cells.h"

namespace ril::tab {

struct kept_values;

// Column classes, in promotion order; 0 while no line gave the column a value.
// A column of whole numbers of which some do not fit an int is wide.
enum { CLASS_NONE = 0, CLASS_INT = 1, CLASS_WIDE = 2, CLASS_FLOAT = 3, CLASS_STRING = 4 };

inline bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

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

inline char lower_ascii(char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Whether the text is the word, in any case.
inline bool is_word_in_any_case(std::string_view text, std::string_view word)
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
// Inline: the second pass asks it of every float cell in another form.
inline bool is_float_word(const unsigned char *p, const unsigned char *end)
{
    std::string_view word(reinterpret_cast<const char *>(p), static_cast<std::size_t>(end - p));
    if (word == "nan" || word == "-nan")
        return true;
    if (!word.empty() && (word.front() == '-' || word.front() == '+'))
        word.remove_prefix(1);
    return is_word_in_any_case(word, "inf") || is_word_in_any_case(word, "infinity");
}

// The class of one value, scanned from p up to the separator, a white-space
// code or the line end; p is left where the scan stopped. A number is a
// sign (optional), digits with a point among or after them (or a point and
// digits), and an exponent mark with a sign (optional) and digits, with
// blanks before and after it allowed; anything else, an incomplete number
// too ("-", ".", "1e", "-e"), is a text, and so is a value of blanks
// alone. Runs of digits, most of a number, take the short loop. An empty
// value is an int.
int classify_value(const unsigned char *&p, const unsigned char *end, const byte_kinds &bytes);

// Whether a cell's text, quotes taken off, reads as a number of tab text.
bool is_number_cell(const char *text, std::size_t length);

// Whether a number's text is the one a program writes for it: no leading
// zero before other digits, no "-0", digits on both sides of a point, and
// an exponent as printf, repr, R and JavaScript write one, with a sign
// ("1e-06", "2.5e+20", "1e-7"), or as Java writes one after a point
// ("1.0E-7", "1.0E10"). A quoted cell holding any other number ("007",
// "1e3", ".5", "+1") was quoted to keep it a text.
bool is_plain_number(const unsigned char *p, const unsigned char *end);

// With -na, the length of the value at p when it notes a missing one; 0
// when it does not (no notation is empty).
std::size_t missing_notation_length(const unsigned char *p, const unsigned char *end, const tab_options &opt);

// What the first pass learns of each column: its class, whether any cell
// of it holds anything, and the first whole number beyond the int range in
// it (line -1: none), which makes a column of whole numbers text.
struct column_scan {
    std::vector<int> classes;
    std::vector<char> valued;
    std::vector<long> wide_line;
    std::vector<std::string> wide_text;

    explicit column_scan(std::size_t columns = 0)
        : classes(columns, CLASS_NONE), valued(columns, 0), wide_line(columns, -1), wide_text(columns)
    {
    }

    void note(std::size_t col, int cls, long line, const unsigned char *value, const unsigned char *end)
    {
        if (cls > classes[col])
            classes[col] = cls;
        if (end > value)
            valued[col] = 1;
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
            valued[col] = valued[col] || later.valued[col];
            if (wide_line[col] < 0 && later.wide_line[col] >= 0) {
                wide_line[col] = line_offset + later.wide_line[col];
                wide_text[col] = later.wide_text[col];
            }
        }
    }
};

// What classify_line answers for a line whose cells past the last field
// are empty: a separator ends it, as the engine's tab text ends records,
// or each blank separates and its last cell past the names is a gap.
constexpr int PAST_EMPTY_CELLS = 3;

// Lines with values past the last field: how many, the first one's number
// (counted from the share's first line until the shares are joined), and
// how many hold exactly one value more, than the names line's names kept
// and than all of them; lines with empty cells alone past the last field;
// lines that end before their last field: how many, the first one and the
// values it holds; and the file's last line when no line end follows it,
// with its last cell.
struct extra_values {
    long lines = 0;
    long first_line = -1;
    long one_more = 0;
    long empty_past = 0;
    long whole_one_more = 0;
    long short_lines = 0;
    long first_short_line = -1;
    long first_short_values = 0;
    long unended_line = -1;
    std::string unended_cell;

    // The record line [text, text + length) is the file's last and has no
    // line end: the file may have been cut inside its last cell.
    void note_unended(long line, const char *text, std::size_t length, const tab_options &opt);

    // What classify_line answered for the line.
    void note(long line, int past)
    {
        if (past < 0) {
            if (short_lines++ == 0) {
                first_short_line = line;
                first_short_values = -past;
            }
            return;
        }
        if (past == 0)
            return;
        if (past == PAST_EMPTY_CELLS) {
            empty_past++;
            return;
        }
        one_more += past == 1;
        if (lines++ == 0)
            first_line = line;
    }

    // A record [text, text + length) counted whole, where -fields cuts the
    // names line (tab_options::all_names).
    void note_whole(const char *text, std::size_t length, const tab_options &opt)
    {
        if (opt.all_names <= 0)
            return;
        const char separator = static_cast<char>(opt.separator);
        // Where each blank separates, an empty last cell is a gap.
        const long cells = opt.blank_gaps ? count_columns(text, length, separator) : count_values(text, length, separator);
        whole_one_more += cells == opt.all_names + 1;
    }

    // A later share's lines, numbered from line_offset + 1.
    void add(const extra_values &later, long line_offset)
    {
        whole_one_more += later.whole_one_more;
        empty_past += later.empty_past;
        if (later.lines > 0 && lines == 0)
            first_line = line_offset + later.first_line;
        if (later.short_lines > 0 && short_lines == 0) {
            first_short_line = line_offset + later.first_short_line;
            first_short_values = later.first_short_values;
        }
        if (later.unended_line >= 0) {
            unended_line = line_offset + later.unended_line;
            unended_cell = later.unended_cell;
        }
        lines += later.lines;
        one_more += later.one_more;
        short_lines += later.short_lines;
    }
};

// Classifies the values of the file's line `line_number` into scan, whose
// last column is the cell after the last field of the names line (so that
// a file whose every record holds one value more than its names can be
// read with row names in front); answers values_past for the last field,
// or for a line that ends before its last field minus the values it holds.
// The values of kept columns are kept as the line's record, which adds
// one to their count (kept null: none).
int classify_line(const char *line, std::size_t length, const tab_options &opt, const byte_kinds &bytes,
                  column_scan &scan, long line_number, kept_values *kept = nullptr);

}  // namespace ril::tab
