// What loading tab text tells: the cells of each column that made it text,
// were empty, or were numbers a float does not hold, noted as the passes
// read them (by threads too, whose notes are joined), and the warnings
// that name them with the first one's line. Internal to the tab-text
// reader.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/float_digits.h"
#include "kernel/datafiles/tab_cells.h"
#include "kernel/datafiles/tab_classes.h"
#include "kernel/numbers/plain_decimal.h"
#include "kernel/numbers/value_text.h"

namespace ril::tab {

// Cells of one kind in a column: how many, and the first one's line, text
// (its first 40 bytes, as a warning quotes it) and float.
struct noted_cells {
    long count = 0;
    long first_line = -1;
    std::string first_text;
    float first_value = 0.0f;

    void note(const char *text, std::size_t n, long line, float value = 0.0f)
    {
        if (count++ == 0) {
            first_line = line;
            first_text = escaped_text(text, n, 40);
            first_value = value;
        }
    }

    // note, where hit: counted without a branch on it, as the cells of a
    // column that is noted and the others come at random.
    void note_if(bool hit, const char *text, std::size_t n, long line, float value)
    {
        const long before = count;
        count += static_cast<long>(hit);
        if (before == 0 && hit) {
            first_line = line;
            first_text = escaped_text(text, n, 40);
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
    noted_cells notations;  // in a text column, texts -na read as missing
};

// The float of a number's text (value, its double; digits, its significant
// digits), noting in the column's cells a number beyond the float range
// (read as inf) and one the float does not keep. Inline, as is
// note_plain_float: both passes take them for every float cell.
inline float note_float(const char *text, std::size_t n, int digits, double value, text_cells &c, long line)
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
inline float note_plain_float(const char *text, std::size_t n, const plain_decimal &number, text_cells &c,
                              long line)
{
    const double value = plain_decimal_double(number, text, n);
    const float f = static_cast<float>(value);
    const quick_fit quick = quick_fit_of(value, f, number.significand, number.exponent, number.digits);
    if (quick != quick_fit::undecided) {
        c.lost.note_if(quick == quick_fit::lost, text, n, line, f);
        return f;
    }
    float_fit fit = float_fit::kept;
    if (fit_of_whole_number(f, number.significand, number.exponent, number.digits, &fit)) {
        if (fit == float_fit::digits_lost)
            c.lost.note(text, n, line, f);
        return f;
    }
    return note_float(text, n, number.digits, value, c, line);
}

// The cells of every column that the second pass noted: bytes, when
// set, tells the cells that read as numbers.
struct text_tally {
    const byte_kinds *bytes = nullptr;
    std::vector<text_cells> columns;
};

// A cell that reads as a number is counted as a number; a quoted one in a
// form programs do not write numbers in ("007", "1e3") counts as a text
// that made the column text, which the column's warning names.
void tally_text_cell(text_tally &tally, std::size_t col, const char *text, std::size_t n, bool quoted, long line);

// The cells of later records (a later share, its lines numbered from
// line_offset + 1) added to those of earlier ones.
void add_cells(text_cells &a, const text_cells &b, long line_offset = 0);

// The tallies of later records (a later share) added to those of earlier ones.
void merge_tally(text_tally &into, const text_tally &later);

// Records whose quoted cells hold line breaks are read whole: say so, as
// the file has fewer records than lines.
void warn_spanning_records(const record_reader &records);

// A names line that makes one field but holds commas or semicolons was
// most likely written with that separator, and one that splits at blanks
// as its first record does (blank_split) with blanks: say how to split it.
void warn_one_field(const char *line, std::size_t length, char separator, bool blank_split);

// The first line with values past the last field, and how many there are.
void warn_extra_values(const extra_values &extra, long fields);

// The first line that ends before its last field, and how many there are.
void warn_short_lines(const extra_values &extra, long fields);

// A file read as numpy's blank-separated text, though no -delim asked so.
void warn_numpy_blanks();

// A file read as blank-separated text, though no -delim asked so, since
// its names line (header) and first records split alike at blanks and hold
// no tab; gaps: each blank separates, so an empty cell is a gap.
void warn_blank_columns(bool gaps, bool header);

// A names line (line `line`) whose names are numbers alone, the first
// `first`, as a first record would be: -noheader reads it as one.
void warn_number_names(long line, const std::string &first);

// The file's last record line has no line end: it may have been cut.
void warn_unended_line(const extra_values &extra);

// One warning per column of whole numbers read as text because some do not
// fit an int: the field and the first such number's line.
void warn_wide_columns(const column_scan &scan, const data_file_state &st);

// What the values of every column met, one line per field and kind;
// missing: the text a missing value of a text column is stored as.
void warn_read_values(const text_tally &tally, const data_file_state &st, const std::string &missing);

}  // namespace ril::tab
