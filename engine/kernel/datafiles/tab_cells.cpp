// The cell grammar of tab text: cells, quotes, blank lines and records
// that span lines.
#include "kernel/datafiles/tab_cells.h"

#include <cstring>

#include <emmintrin.h>

#include "kernel/numbers/numbers.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace tab {
namespace {

// The blanks of the sixteen bytes at p, one bit a byte.
unsigned blank_mask(const char *p)
{
    // The load needs no alignment, but all sixteen bytes must be readable.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
}

// Whether two blanks stand in a row in [p, p + n), sixteen bytes looked at
// a time: the mask of their blanks against itself one byte on and the last
// byte of the sixteen before; the last sixteen bytes of the line are the
// last part, over some looked at already.
bool holds_two_blanks(const char *p, std::size_t n)
{
    // A sixteen-byte load would run past the end of so short a line.
    if (n < 16) {
        for (std::size_t i = 1; i < n; i++)
            if (p[i] == ' ' && p[i - 1] == ' ')
                return true;
        return false;
    }
    unsigned before = 0;
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const unsigned blanks = blank_mask(p + i);
        // Blanks at bytes 3 and 4 give 0x18, shifted 0x30, and the common bit 0x10 tells of a
        // pair. Blanks at 3 and 5 give 0x28 and 0x50, which share none.
        if (blanks & ((blanks << 1) | before))
            return true;
        // Carries byte 15 into bit 0 of the next round, so a pair across two blocks is seen.
        before = blanks >> 15;
    }
    // For n = 20 this loads bytes 4 to 19, so a pair at 15 and 16 lies inside it and before is not
    // needed.
    const unsigned last = i < n ? blank_mask(p + n - 16) : 0;
    return (last & (last << 1)) != 0;
}

// Whether squeezing blanks changes the line: a blank at its start or end,
// or two in a row.
bool holds_blank_run(const char *line, std::size_t length)
{
    return length > 0 && (line[0] == ' ' || line[length - 1] == ' ' || holds_two_blanks(line, length));
}

// As open_quote for the cells after the one that p lies in.
long open_quote_after(const char *line, const char *p, const char *end, const tab_options &opt)
{
    // p must stand past any closing quote of its cell, or a separator inside the quotes would be
    // taken for the cell's end. The offset returned still counts from line.
    p = field_end(p, end, static_cast<unsigned char>(opt.separator));
    return p == end ? -1 : open_quote(line, p + 1, end, opt);
}

}  // namespace

char *unquote_cell(char *p, char *stop, char **inner_end)
{
    // Works in place, as out stays behind q. From "a""b"c, with its quotes, it leaves a"bc and
    // returns the end after c, while *inner_end points just after b, where the quoted part stops.
    char *closing = closing_quote(p, stop);
    char *out = p;
    for (char *q = p + 1; q < closing; q++) {
        *out++ = *q;
        if (*q == '"')
            q++;  // the second quote of a pair
    }
    *inner_end = out;
    // Text after the closing quote is kept. An unclosed cell has closing equal to stop and loses
    // only its opening quote.
    for (char *q = closing < stop ? closing + 1 : stop; q < stop; q++)
        *out++ = *q;
    return out;
}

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

bool is_numpy_comment(const char *line, std::size_t length)
{
    return length >= 2 && line[0] == '#' && line[1] == ' ';
}

std::size_t squeeze_blank_runs(char *line, std::size_t length)
{
    // Most lines, as numpy writes them by default, hold single blanks only.
    if (!holds_blank_run(line, length))
        return length;
    // Writes over the line itself: "  1   2 " becomes "1 2" and 3 is returned. Each cell moves
    // left or stays, and the ranges may overlap, hence memmove.
    char *out = line;
    char *p = line;
    char *end = line + length;
    for (;;) {
        while (p < end && *p == ' ')
            p++;
        // Checked before a separator is written, so trailing blanks leave none behind and a line
        // of blanks shrinks to length 0.
        if (p == end)
            break;
        if (out > line)
            *out++ = ' ';
        char *stop = cell_end(p, end, ' ');
        std::memmove(out, p, static_cast<std::size_t>(stop - p));
        out += stop - p;
        p = stop;
    }
    const std::size_t squeezed = static_cast<std::size_t>(out - line);
    if (squeezed < length)
        line[squeezed] = '\0';
    return squeezed;
}

std::size_t split_blank_record(char *line, std::size_t length, long cells)
{
    // If splitting at single blanks already gives the wanted count, the run marks an empty cell
    // and must stay: "1  3" is kept for three cells but squeezed to "1 3" for two.
    if (!holds_blank_run(line, length) || count_columns(line, length, ' ') == cells)
        return length;
    return squeeze_blank_runs(line, length);
}

bool next_record_line(line_reader &in, const tab_options &opt, char **line, std::size_t *length, long *lines)
{
    for (;;) {
        // Taken before the read moves it on, as the end of the records and the comments are both
        // looked up by a line's starting offset.
        const long long at = in.position();
        if (at >= opt.records_end || !in.next(line, length))
            return false;
        // Skipped blank and comment lines count too, which keeps this in step with the file's
        // lines.
        ++*lines;
        if (!is_blank_line(*line, *length, opt) && !opt.is_comment_at(at))
            return true;
    }
}

long open_quote(const char *line, const char *from, const char *end, const tab_options &opt)
{
    // A line without any quote is settled here, with no walk over its cells.
    if (!std::memchr(from, '"', static_cast<std::size_t>(end - from)))
        return -1;
    const unsigned char separator = static_cast<unsigned char>(opt.separator);
    const char *p = from;
    for (;;) {
        while (p < end && opt.whitespace[static_cast<unsigned char>(*p)])
            p++;
        // A quote counts only at the start of a cell, after white space. With a comma as
        // separator, a,"b returns 2, while x"y holds no open quote.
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

bool holds_nul(const char *line, std::size_t length)
{
    return std::memchr(line, '\0', length) != nullptr;
}

long count_columns(const char *line, std::size_t length, char separator)
{
    const char *end = line + length;
    // Starts at 1 because there is one cell more than separators; an empty line is therefore one
    // column.
    long n = 1;
    for (const char *p = cell_end(line, end, static_cast<unsigned char>(separator)); p < end;
         p = cell_end(p + 1, end, static_cast<unsigned char>(separator)))
        n++;
    return n;
}

long count_values(const char *line, std::size_t length, char separator)
{
    const char *end = line + length;
    long cells = 0;
    long values = 0;
    for (const char *p = line;; p++) {
        const char *stop = cell_end(p, end, static_cast<unsigned char>(separator));
        cells++;
        for (const char *q = p; q < stop; q++)
            if (!is_c_space(*q)) {
                values = cells;
                break;
            }
        if (stop >= end)
            return values;
        p = stop;
    }
}

bool record_reader::next(char **line, std::size_t *length, bool skip_blank)
{
    for (;;) {
        if (!take_line(line, length))
            return false;
        if (!skip_blank || !is_blank_line(*line, *length, opt_))
            break;
    }
    // Set before join reads on, so it stays the number of the record's first line.
    record_line = lines;
    // Blank lines are skipped only between records; inside an open quote, join keeps them as part
    // of the cell. Blanks are squeezed last, on the complete record.
    const long open = open_quote(*line, *line, *line + *length, opt_);
    if (open >= 0 && !join(line, length, open))
        return false;
    *length = squeeze_blanks(*line, *length, opt_);
    return true;
}

long record_reader::skip(long count)
{
    char *line;
    std::size_t length;
    // Counts records, not lines: a quoted cell that runs over three lines is one step. A result
    // below count means the end or an error was met.
    for (long i = 0; i < count; i++)
        if (!next(&line, &length))
            return i;
    return count;
}

bool record_reader::take_line(char **line, std::size_t *length)
{
    for (;;) {
        const long long at = in_.position();
        if (at >= opt_.records_end) {
            code_ = 0;
            return false;
        }
        if (!in_.next(line, length)) {
            // The reader returns false for both the end and a failed read; code_ keeps them apart,
            // with 0 for the plain end.
            code_ = in_.failed() ? read_failure(in_) : 0;
            return false;
        }
        lines++;
        if (!opt_.is_comment_at(at))
            break;
    }
    // Comment lines have been passed over by now, so a NUL in one of them does not refuse the
    // file.
    if (!holds_nul(*line, *length))
        return true;
    note_error_detail(ERR_TAB_FILE, "Cannot read " + file_ + ": line " + std::to_string(lines) +
                                        " holds a NUL byte (as UTF-16 text does: save it as UTF-8)");
    code_ = ERR_TAB_FILE;
    return false;
}

bool record_reader::join(char **line, std::size_t *length, long open)
{
    // Copied because the next read may move or overwrite the reader's buffer that *line points
    // into.
    joined_.assign(*line, *length);
    long open_line = lines;
    for (;;) {
        // The cell is open up to here: its closing quote is sought in
        // the new line alone, so a long cell costs no second look.
        const std::size_t from = joined_.size();
        char *more;
        std::size_t n;
        if (!take_line(&more, &n)) {
            // A code of 0 means the text ended inside the quotes, which is an error only here; any
            // other code already has its own cause.
            if (code_ == 0) {
                note_error_detail(ERR_TAB_FILE, "Cannot read " + file_ + ": the quoted cell that opens on line " +
                                                    std::to_string(open_line) + " is never closed");
                code_ = ERR_TAB_FILE;
            }
            return false;
        }
        // Puts back the line break that the reader took off, as it belongs to the cell's text.
        joined_ += '\n';
        joined_.append(more, n);
        const char *begin = joined_.data();
        const char *end = begin + joined_.size();
        // closing_quote begins looking after the character it is given, so the last old character
        // stands in for the opening quote. The line break between keeps two quotes from pairing
        // across lines.
        const char *closing = closing_quote(begin + from - 1, end);
        if (closing == end)
            continue;
        // The same line may close one cell and open another, which then needs more lines and
        // becomes the one an error names.
        open = open_quote_after(begin, closing + 1, end, opt_);
        if (open < 0)
            break;
        open_line = lines;
    }
    // Counts joined records; the line range is kept for the first of them alone.
    if (spanning++ == 0) {
        first_spanning = record_line;
        first_spanning_end = lines;
    }
    *line = joined_.data();
    *length = joined_.size();
    return true;
}

}  // namespace tab

// Null is taken as empty text, which is one cell. Tabs and line feeds are allowed inside closed
// quotes only; an unclosed quote fails.
bool tab_text_is_one_cell(const char *text)
{
    const char *p = text ? text : "";
    const char *end = p + std::strlen(p);
    if (tab::is_quoted(p, end)) {
        p = tab::closing_quote(p, end);
        if (p == end)
            return false;
        p++;
    }
    // A CR at the very end would be lost as part of a CR LF line end. The p == end test comes
    // first, so end[-1] is not read for empty text.
    return std::strpbrk(p, "\t\n") == nullptr && (p == end || end[-1] != '\r');
}

}  // namespace ril
