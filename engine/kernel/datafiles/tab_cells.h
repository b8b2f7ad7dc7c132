// The cell grammar of tab text: where a cell ends, quoted cells as CSV
// writes them, blank lines, and the records whose quoted cells hold line
// breaks. Internal to the tab-text reader.
#pragma once

#include <cstddef>
#include <string>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/numbers/numbers.h"

namespace ril::tab {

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
char *unquote_cell(char *p, char *stop, char **inner_end);

// The text of the cell [p, stop) as a copy: the line stays as read, since
// without a names line it is a record too.
std::string cell_text(const char *p, const char *stop);

// A record of gaps alone where each blank separates: as many blanks as
// separate the cells of a record, and nothing else.
inline bool is_record_of_gaps(const char *line, std::size_t length, const tab_options &opt)
{
    if (!opt.blank_gaps || length == 0 || static_cast<long>(length) != opt.blank_cells - 1)
        return false;
    for (std::size_t i = 0; i < length; i++)
        if (line[i] != ' ')
            return false;
    return true;
}

// A line of white space alone (or nothing): no record. Separators make a
// line of empty values, which is one, but for blanks, which separate
// nothing at a line's start or end, unless each blank separates and the
// line holds just the blanks between a record's cells.
inline bool is_blank_line(const char *line, std::size_t length, const tab_options &opt)
{
    for (std::size_t i = 0; i < length; i++)
        if (!is_c_space(line[i]) || (line[i] == static_cast<char>(opt.separator) && opt.separator != ' '))
            return false;
    return !is_record_of_gaps(line, length, opt);
}

// A line of numpy's comments: its mark "# ", then any text. ("#" alone is
// none: a cell "#" of a line "#<TAB>x" saved alone must not become one.)
bool is_numpy_comment(const char *line, std::size_t length);

// The record of a line split at blanks, as the reader splits it, moved
// into place: the blanks at its start and end dropped and each run of
// blanks outside quoted cells made one, since a program that writes
// numbers to a width pads them with as many blanks as it needs. Answers
// its new length.
std::size_t squeeze_blank_runs(char *line, std::size_t length);
// The same for a file whose blanks separate one each (blank_gaps): a line
// that splits at single blanks into the record's cells stays as it is,
// its empty cells gaps; any other is squeezed.
std::size_t split_blank_record(char *line, std::size_t length, long cells);
// A record as the reader splits it; records of other separators stay as
// they are.
inline std::size_t squeeze_blanks(char *line, std::size_t length, const tab_options &opt)
{
    if (opt.separator != ' ')
        return length;
    return opt.blank_gaps ? split_blank_record(line, length, opt.blank_cells) : squeeze_blank_runs(line, length);
}

// The next line that is a record: not blank, no comment; *lines counts
// every line read.
bool next_record_line(line_reader &in, const tab_options &opt, char **line, std::size_t *length, long *lines);

// Where a quoted cell in [from, end) opens without closing before end, as
// an offset from line, else -1; from is the start of a cell. Such a cell
// goes on in the next line, as CSV allows line breaks inside quotes.
long open_quote(const char *line, const char *from, const char *end, const tab_options &opt);

bool holds_nul(const char *line, std::size_t length);

// Number of columns of a name line: one more than its separators outside
// quoted cells.
long count_columns(const char *line, std::size_t length, char separator);

// The cells of a record up to the last that holds a value: empty cells at
// its end (a TAB ending the line) do not count.
long count_values(const char *line, std::size_t length, char separator);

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

    // The next record, its blanks squeezed where blanks separate; blank
    // lines before it are skipped unless asked not to (the names line), and
    // so are comment lines. False at the end of the records (the file's, or
    // where a footer of comments starts) or on a failure (code() tells
    // which).
    bool next(char **line, std::size_t *length, bool skip_blank = true);

    // Skips count records; answers how many it skipped, fewer when the
    // file has fewer.
    long skip(long count);

    // 0 at the end of the file, else the code of what stopped the reading.
    int code() const { return code_; }

    long lines = 0;            // the file's lines read
    long record_line = 0;      // the line the last record starts on
    long spanning = 0;         // records read over more than one line
    long first_spanning = -1;  // the first of them: where it starts
    long first_spanning_end = -1;

private:
    bool take_line(char **line, std::size_t *length);
    // The record whose quoted cell at offset open of the line goes on in
    // the lines after it, joined into one text.
    bool join(char **line, std::size_t *length, long open);

    line_reader &in_;
    const tab_options &opt_;
    const std::string &file_;
    std::string joined_;
    int code_ = 0;
};

}  // namespace ril::tab
