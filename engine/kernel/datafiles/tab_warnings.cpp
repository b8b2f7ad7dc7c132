// The notes the passes over tab text take of what they read, and the
// warnings made of them.
#include "kernel/datafiles/tab_warnings.h"

#include "kernel/interpreter/messages.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace tab {
namespace {

// Whether a text is a number written with a decimal comma, as locales
// that use one write numbers: a sign, digits (points among them, as
// thousands marks: "1.234,5"), a comma and digits.
bool is_decimal_comma_number(const char *text, std::size_t n)
{
    // Traced on "-1.234,5": the sign is passed, "1.234" is the whole part, the comma follows a
    // digit, and "5" reaches the end, so it is true. ",5", "1,", "1.,5" and "1,5,6" are refused.
    // The spacing of the points is not checked, and "1,234" passes as well, since the text alone
    // does not tell which mark the comma is.
    const char *p = text, *end = text + n;
    if (p < end && (*p == '-' || *p == '+'))
        p++;
    const char *whole = p;
    while (p < end && (is_digit(static_cast<unsigned char>(*p)) || (*p == '.' && p > whole)))
        p++;
    // p == whole covers an empty text and one that starts with a comma or a point; the p == end
    // test has to come before *p is read.
    if (p == whole || p == end || *p != ',' || p[-1] == '.')
        return false;
    const char *fraction = ++p;
    while (p < end && is_digit(static_cast<unsigned char>(*p)))
        p++;
    return p == end && p > fraction;
}

// A text column whose texts are mostly numbers written with a decimal
// comma ("1,5"), first of all the one a warning names: the field, the
// cell and how to read them as numbers. Whether it warned.
bool warn_decimal_commas(const text_cells &c, const std::string &field)
{
    const noted_cells &t = c.texts;
    // More than half of the texts must have a decimal comma: 3 of 5 warns, 2 of 4 does not. The
    // first text must be one too, because the message quotes it as the example.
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

// A text column whose cells are mostly numbers, or whose texts are all
// marks of missing values (beside numbers, as few as one, or alone): the
// field, the file's line and the cell that made it text.
void warn_text_column(const text_cells &c, const std::string &field)
{
    const noted_cells &t = c.texts;
    // The decimal comma warning takes the place of the general one, so a column gets one of the
    // two at most.
    if (warn_decimal_commas(c, field))
        return;
    // Ten numbers and one text warn, as do 3 numbers and 5 texts that are all marks. With 3
    // numbers and 5 texts of which 4 are marks it stays quiet: the column is taken for real text.
    if (t.count == 0 || (c.numbers <= t.count && c.marks < t.count))
        return;
    std::string text = "Warning: field " + field + " is read as text: line " + std::to_string(t.first_line) +
                       " holds \"" + t.first_text + "\"";
    if (t.count > 1)
        text += " (" + std::to_string(t.count) + " cells are not numbers)";
    // The hint looks at the quoted cell alone, so it is given where -na would apply to the very
    // text shown.
    if (is_missing_notation(t.first_text.data(), t.first_text.size()))
        text += "; load with -md CODE -na to read it as missing";
    msg_print(text.c_str());
}

// A number column's empty cells, read as 0 without -md.
void warn_empty_cells(const noted_cells &empty, const std::string &field)
{
    // read_values notes an empty cell here just when no missing value stands in for it, so a load
    // with -md leaves the count at 0.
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
    // The count alone decides; the column's type is not looked at.
    if (beyond.count == 0)
        return;
    const std::string text = "Warning: field " + field + " holds numbers beyond the float range, read as inf: line " +
                             std::to_string(beyond.first_line) + " holds " + beyond.first_text + beyond.count_text();
    msg_print(text.c_str());
}

// A float column's nans, which statistics over the field would answer.
void warn_nans(const noted_cells &nans, const std::string &field)
{
    // read_float_cell notes these, and it is not called for a cell read as missing, so a nan that
    // -na turned into the missing value is not counted.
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
    // Both kinds share one message, and either may be absent. A float has 24 significant bits, so
    // 16777217, for one, can be held only as 16777216; the message shows the value as written
    // beside the value as read.
    if (c.lost.count == 0 && c.underflow.count == 0)
        return;
    std::string text = "Warning: field " + field + " holds ";
    if (c.lost.count > 0) {
        text += "numbers with more digits than a 32-bit float keeps (about 7): line " +
                std::to_string(c.lost.first_line) + " holds " + c.lost.first_text + ", read as " +
                shortest_float_text(c.lost.first_value) + c.lost.count_text();
        // The joining words are added just when both parts are there.
        if (c.underflow.count > 0)
            text += ", and ";
    }
    if (c.underflow.count > 0)
        text += "numbers too small for a 32-bit float, read as 0: line " + std::to_string(c.underflow.first_line) +
                " holds " + c.underflow.first_text + c.underflow.count_text();
    msg_print(text.c_str());
}

// A text column's texts that -na read as missing: a category "None" or
// "NA" becomes the missing value's text.
void warn_text_notations(const noted_cells &notations, const std::string &field, const std::string &missing)
{
    // read_values counts cells with some text in them here; an empty cell that becomes missing is
    // not noted, since no text of the file is lost.
    if (notations.count == 0)
        return;
    const std::string text = "Warning: field " + field + " is text, and -na read " +
                             (notations.count > 1 ? std::to_string(notations.count) + " of its texts" : "a text of it") +
                             " as missing, stored as \"" + missing + "\": line " + std::to_string(notations.first_line) +
                             " holds \"" + notations.first_text + "\"; without -na it keeps its texts";
    msg_print(text.c_str());
}

}  // namespace

// Sorts one cell of a text column as either a number or a text. Each text is noted in texts, and
// marks and comma_numbers count subsets of those, which is what lets the warnings compare them
// with texts.count.
void tally_text_cell(text_tally &tally, std::size_t col, const char *text, std::size_t n, bool quoted, long line)
{
    // A tally without its byte table takes no notes of text cells, so the warnings built on them
    // stay silent.
    if (n == 0 || !tally.bytes)
        return;
    text_cells &c = tally.columns[col];
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *end = p + n;
    // classify_value moves p past what it recognised, so p == end asks that the whole cell be the
    // value. The plain number test therefore starts again from text. A quoted cell has to pass
    // that stricter test as well to count as a number.
    if (classify_value(p, end, *tally.bytes) != CLASS_STRING && p == end &&
        (!quoted || is_plain_number(reinterpret_cast<const unsigned char *>(text), end))) {
        c.numbers++;
        return;
    }
    // The bool adds 0 or 1; a cell may be counted here and still be noted as a text below.
    c.marks += is_missing_notation(text, n);
    c.comma_numbers += is_decimal_comma_number(text, n);
    c.texts.note(text, n, line);
}

// b has to come from later in the file than a, so that the first cell noted stays the first in the
// file. line_offset is added to b's line numbers; the plain counts need no shift.
void add_cells(text_cells &a, const text_cells &b, long line_offset)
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
    a.notations.add(b.notations, line_offset);
}

void merge_tally(text_tally &into, const text_tally &later)
{
    // No offset is passed: read_share already counts in lines of the file, unlike the first pass,
    // whose shares number their own lines. The loop stops at the shorter list of columns.
    for (std::size_t col = 0; col < into.columns.size() && col < later.columns.size(); col++)
        add_cells(into.columns[col], later.columns[col]);
}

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

// The caller has already found that the line makes one field; nothing here checks it. The marks
// are counted over the raw line, those inside quotes too.
void warn_one_field(const char *line, std::size_t length, char separator, bool blank_split)
{
    std::size_t commas = 0, semicolons = 0;
    for (std::size_t i = 0; i < length; i++) {
        commas += line[i] == ',';
        semicolons += line[i] == ';';
    }
    // Blanks are suggested only when the line has neither commas nor semicolons, which are the
    // stronger sign of a separator.
    if (commas + semicolons == 0 && blank_split) {
        msg_print("Warning: the names line makes one field but holds blanks, as its first record does; to split the columns at runs of blanks, load with -delim 32");
        return;
    }
    // If the file was already split at one of the two marks, suggesting a mark would not help.
    if (commas + semicolons == 0 || separator == ',' || separator == ';')
        return;
    // A tie goes to the comma. "a;b;c,d" has two semicolons against one comma and so suggests the
    // semicolon. In the message %c prints the mark and %d its character code, the form -delim
    // takes: 44 for a comma, 59 for a semicolon.
    const char mark = commas >= semicolons ? ',' : ';';
    msg_printf("Warning: the names line makes one field but holds \"%c\"; to split the columns at \"%c\", load with -delim %d",
               mark, mark, mark);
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

void warn_short_lines(const extra_values &extra, long fields)
{
    if (extra.short_lines == 0)
        return;
    // first_short_values belongs to the first short line, not to the whole count, and picks the
    // singular or plural of "value".
    const long values = extra.first_short_values;
    std::string text = "Warning: line " + std::to_string(extra.first_short_line) + " holds " +
                       std::to_string(values) + (values == 1 ? " value" : " values") + ", fewer than the " +
                       std::to_string(fields) + " fields; the cells it lacks are empty";
    if (extra.short_lines > 1)
        text += " (" + std::to_string(extra.short_lines) + " lines)";
    msg_print(text.c_str());
}

void warn_numpy_blanks()
{
    // Prints without any test, so the caller must have made sure of what the message claims.
    msg_print("Warning: the names line begins \"# \" and neither it nor the first record holds a tab, as numpy's savetxt writes blank-separated text: the columns are split at blanks (-delim 9 reads tab text)");
}

void warn_blank_columns(bool gaps, bool header)
{
    // Both openings end in "split at ", so either can be followed by either ending below: gaps
    // picks single blanks, where two blanks in a row enclose an empty cell, or runs of blanks,
    // where they count as one separator.
    std::string text = header ? "Warning: neither the names line nor the first records hold a tab, and split at "
                              : "Warning: the first records hold no tab, and split at ";
    text += gaps ? "single blanks they make alike columns, as programs write blank-separated text: each blank "
                   "separates two cells, so an empty cell between two blanks is a gap"
                 : "blanks they make alike columns, as programs write blank-separated text: the columns are split "
                   "at runs of blanks";
    text += " (-delim 9 reads tab text)";
    msg_print(text.c_str());
}

void warn_number_names(long line, const std::string &first)
{
    // The name comes straight from the file, so it is escaped and limited to 40 before it goes
    // into the message.
    const std::string text = "Warning: every name on line " + std::to_string(line) + " is a number (the first \"" +
                             escaped_text(first.data(), first.size(), 40) +
                             "\"), as a record's values are: if the file has no line of names, load it with -noheader";
    msg_print(text.c_str());
}

void warn_unended_line(const extra_values &extra)
{
    // A negative line number means that no unended record line was noted.
    if (extra.unended_line < 0)
        return;
    const std::string text = "Warning: the file ends inside line " + std::to_string(extra.unended_line) +
                             ", the last record: no line end after its last cell, \"" + extra.unended_cell +
                             "\", which may be cut (end the line if it is whole)";
    msg_print(text.c_str());
}

void warn_wide_columns(const column_scan &scan, const data_file_state &st)
{
    for (std::size_t col = 0; col < scan.classes.size() && col < st.columns.size(); col++) {
        // wide_line and wide_text are indexed by the same column as classes, and are read for wide
        // columns alone. A value such as 3000000000, above 2147483647, is what the message is
        // about.
        if (scan.classes[col] != CLASS_WIDE)
            continue;
        const std::string text = "Warning: field " + shown_name(st.columns[col].name.c_str()) +
                                 " is read as text: its whole numbers do not all fit 32 bits (line " +
                                 std::to_string(scan.wide_line[col]) + " holds " + scan.wide_text[col] +
                                 "); to read them as numbers, write them in a unit that fits 32 bits (-2147483648 "
                                 "to 2147483647: seconds, not milliseconds), or with a decimal point, which "
                                 "reads them as floats of about 7 significant digits";
        msg_print(text.c_str());
    }
}

// Call it after the tallies of the shares are merged, or counts and first lines would cover just a
// part of the file. Each helper returns at once when it has nothing to report, so a field's
// warnings come out together, field by field in column order.
void warn_read_values(const text_tally &tally, const data_file_state &st, const std::string &missing)
{
    for (std::size_t col = 0; col < tally.columns.size() && col < st.columns.size(); col++) {
        const text_cells &c = tally.columns[col];
        const std::string field = shown_name(st.columns[col].name.c_str());
        warn_text_column(c, field);
        warn_empty_cells(c.empty, field);
        warn_beyond_floats(c.beyond, field);
        warn_nans(c.nans, field);
        warn_float_digits(c, field);
        warn_text_notations(c.notations, field, missing);
    }
}

}  // namespace tab
}  // namespace ril
