// Reading tab-delimited text: names from the first line (or made up), column
// types inferred over the whole file, then a second pass for the values. On
// a large file both passes are shared among threads by parts of the file.
// Blank lines are no records; a line with values past the last field is
// told, and so is a column of whole numbers beyond the int range, which is
// read as text so that no two of them become one, and a float column with
// numbers beyond the float range. A quoted cell may hold line breaks: a
// file with one is read by one thread, since a part of it may start inside
// such a record. Where blanks separate (-delim 32, or a file written so), a
// run of them is one separator and those at a line's start or end separate
// nothing; numpy's comment lines after its names line and at the file's
// end are no records; a last line without a line end, maybe cut, is told.
//
// The topics live in files of their own: the cell grammar (tab_cells),
// classifying values and columns (tab_classes), the values the first pass
// keeps (tab_kept_values), the second pass (tab_values), what a load tells
// (tab_warnings) and the threads' shares (tab_shares).
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/tab_cells.h"
#include "kernel/datafiles/tab_classes.h"
#include "kernel/datafiles/tab_kept_values.h"
#include "kernel/datafiles/tab_shares.h"
#include "kernel/datafiles/tab_values.h"
#include "kernel/datafiles/tab_warnings.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace tab {
namespace {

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

// Where the names of a names line start: numpy writes its names line
// after "# " (savetxt's comment mark), which is no part of the first name.
const char *names_start(const char *line, std::size_t length, const tab_options &opt)
{
    const char *p = line;
    const char *end = line + length;
    if (opt.header && length > 2 && line[0] == '#' && line[1] == ' ') {
        p += 2;
        while (p < end && *p == ' ')
            p++;
    }
    return p;
}

// The columns a names line names.
long names_in_line(const char *line, std::size_t length, const tab_options &opt)
{
    const char *p = names_start(line, length, opt);
    return count_columns(p, static_cast<std::size_t>(line + length - p), static_cast<char>(opt.separator));
}

// The names line; an empty first name, as data-frame libraries write the
// column of their row index, is made up as every empty one is.
// blank_split: the line splits at blanks as the first record does.
int read_names(char *line, std::size_t length, const tab_options &opt, data_file_state &st, long line_number,
               bool blank_split)
{
    const char separator = static_cast<char>(opt.separator);
    if (length == 0) {
        note_error_detail(ERR_BAD_FIELD_NAME, "Cannot read " + st.file_name + ": line " + std::to_string(line_number) +
                                                  ", which should hold the names of the fields, is empty");
        return ERR_BAD_FIELD_NAME;
    }
    const long names = names_in_line(line, length, opt);
    long columns = names;
    if (opt.column_limit > 0 && opt.column_limit < columns)
        columns = opt.column_limit;
    st.columns.assign(static_cast<std::size_t>(columns), data_column());
    const char *p = names_start(line, length, opt);
    const char *end = line + length;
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
        msg_printf(" - field <%s>", shown_name(col.name.c_str()).c_str());
    // Without a names line the first line is a record: nothing to hint at.
    if (opt.header && names == 1)
        warn_one_field(line, length, separator, blank_split);
    return 0;
}

// Where the comment lines at the file's end start (blank lines among them
// aside), the file read back from its end; LLONG_MAX when it ends in a
// record. Lines before `from` are never taken.
long long footer_start(const std::string &file, long long from, const tab_options &opt)
{
    line_reader r;
    if (!r.open(file.c_str()))
        return LLONG_MAX;
    const long long size = r.position() + r.remaining();
    for (long long window = 1 << 16;; window *= 4) {
        const long long begin = std::max(from, size - window);
        if (!r.seek_line(begin))
            return LLONG_MAX;
        long long footer = LLONG_MAX;
        bool record_before = false;
        char *line;
        std::size_t length;
        for (long long at = r.position(); r.next(&line, &length); at = r.position()) {
            if (is_numpy_comment(line, length)) {
                footer = std::min(footer, at);
            } else if (!is_blank_line(line, length, opt)) {
                footer = LLONG_MAX;
                record_before = true;
            }
        }
        // Comments and blank lines alone may go on before the part read.
        if (r.failed())
            return LLONG_MAX;
        if (record_before || begin == from)
            return footer;
    }
}

// numpy's comment lines, when the file's first line (without a names
// line, its first record, after blank lines) begins with its mark "# "
// (its names line) and holds no quote, which might open a cell that goes
// on in the next lines: those right after that line, and a footer, the
// comment lines at the file's end, blank lines among them either way, as
// savetxt writes its header's further lines and its footer.
void find_numpy_comments(line_reader &in, const std::string &file, tab_options &opt)
{
    char *line;
    std::size_t length;
    if (!in.rewind() || !in.next(&line, &length))
        return;
    while (!opt.header && is_blank_line(line, length, opt) && in.next(&line, &length)) {
    }
    if (!is_numpy_comment(line, length) || std::memchr(line, '"', length))
        return;
    opt.comments_begin = opt.comments_end = in.position();
    while (in.next(&line, &length) && (is_numpy_comment(line, length) || is_blank_line(line, length, opt)))
        opt.comments_end = in.position();
    opt.records_end = footer_start(file, opt.comments_end, opt);
}

// How blanks split a file loaded without -delim.
enum class blank_split {
    none,   // tab text
    numpy,  // numpy's savetxt: the names line after "# ", blanks between values
    alike,  // the names line and the first records split alike at blanks
    hint,   // both split at blanks, though not alike: a hint names -delim 32
};

// The records looked at to tell whether a file splits alike at blanks.
constexpr int blank_split_records = 10;

// The cells of a line split at blanks (copied: it is squeezed in place).
long blank_cells(char *line, std::size_t length, const tab_options &blanks)
{
    length = squeeze_blanks(line, length, blanks);
    return length == 0 ? 0 : count_columns(line, length, ' ');
}

// numpy's savetxt writes blanks between values and its names line after
// "# ": a file whose names line begins so and which holds no tab there nor
// in its first record is read with blanks as separators. So is a file
// whose names line and first records hold no tab (nor a comma or
// semicolon, which a hint names) and split at blanks into two or more
// columns alike, every record as many as the names or one more (row
// names in front), as numpy without its mark, R's write.table and pandas'
// to_csv(sep=' ') write them. Never when -delim chose a separator.
blank_split guess_blank_split(line_reader &in, const tab_options &opt)
{
    if (!opt.header || opt.separator_given || opt.separator != '\t')
        return blank_split::none;
    char *line;
    std::size_t length;
    if (!in.rewind() || !in.next(&line, &length) || std::memchr(line, '\t', length))
        return blank_split::none;
    long lines = 0;
    if (length >= 3 && line[0] == '#' && line[1] == ' ') {
        const char *names = names_start(line, length, opt);
        if (!std::memchr(names, ' ', static_cast<std::size_t>(line + length - names)))
            return blank_split::none;
        return !next_record_line(in, opt, &line, &length, &lines) || !std::memchr(line, '\t', length)
                   ? blank_split::numpy
                   : blank_split::none;
    }
    if (std::memchr(line, ',', length) || std::memchr(line, ';', length))
        return blank_split::none;
    tab_options blanks = opt;
    blanks.separator = ' ';
    blanks.whitespace[static_cast<unsigned char>(' ')] = false;
    std::string names(line, length);
    const long columns = blank_cells(names.data(), names.size(), blanks);
    if (columns < 2)
        return blank_split::none;
    long cells = -1;
    bool alike = true;
    for (int i = 0; i < blank_split_records && next_record_line(in, blanks, &line, &length, &lines); i++) {
        if (std::memchr(line, '\t', length))
            return blank_split::none;
        const long n = blank_cells(line, length, blanks);
        if (cells < 0 && n < 2)
            return blank_split::none;
        alike = alike && (cells < 0 || n == cells) && (n == columns || n == columns + 1);
        cells = cells < 0 ? n : cells;
    }
    return cells < 0 ? blank_split::none : alike ? blank_split::alike : blank_split::hint;
}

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

}  // namespace
}  // namespace tab

int read_tab_text(line_reader &in, data_file_state &st, const tab_options &given)
{
    using namespace tab;
    if (!in.rewind())
        return ERR_FILE_READ;
    tab_options opt = given;
    find_numpy_comments(in, st.file_name, opt);
    const blank_split split = guess_blank_split(in, opt);
    if (split == blank_split::numpy || split == blank_split::alike)
        opt.separator = ' ';
    // Where blanks separate, a run of them is one separator: as white
    // space they would be one too.
    if (opt.separator == ' ')
        opt.whitespace[static_cast<unsigned char>(' ')] = false;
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
    int rc = read_names(line, length, opt, st, records.lines, split == blank_split::hint);
    if (rc != 0)
        return rc;
    if (split == blank_split::numpy)
        warn_numpy_blanks();
    else if (split == blank_split::alike)
        warn_blank_columns();
    // Values past a column limit the load asked for are no surprise.
    const bool tell_extra = opt.column_limit <= 0 || opt.column_limit >= names_in_line(line, length, opt);

    // The lines classified: after the names, or from the names on when they
    // are a record too.
    const long long lines_at = opt.header ? in.position() : names_at;
    const long lines_before = opt.header ? records.lines : lines_before_names;
    const long long records_end = std::min(in.position() + in.remaining(), opt.records_end);
    // One column more than the names: the cell after the last field.
    std::vector<line_share> shares = make_shares(lines_at, records_end, st.columns.size() + 1);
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
            extra.add(s.extra, line_number);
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
            if (!in.last_line_ended())
                extra.note_unended(records.lines, line, length, opt);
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
    warn_short_lines(extra, static_cast<long>(st.columns.size()));
    if (!opt.raw)
        warn_wide_columns(scan, st);
    warn_spanning_records(records);

    long total = first_index + classified;  // records, numbered from the file's first
    if (start >= total)
        return refuse_start_past_end(st, start, total, ERR_END_OF_FILE);
    long last = total - 1;
    if (opt.last >= 0 && opt.last < last)
        last = opt.last;
    if (last == total - 1)
        warn_unended_line(extra);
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
    // With a header the records start `start` records after the names.
    const long skip = opt.header ? start : 0;
    if (std::count(kept_fields.begin(), kept_fields.end(), 0) == 0) {
    } else if (!shares.empty()) {
        for (line_share &s : shares)
            s.tally = tally;
        run_shares(shares, [&](line_share &s) { read_share(s, st, opt, skip, missing_text, kept_fields); });
        if ((rc = share_code(shares)) != 0)
            return rc;
        for (const line_share &s : shares)
            merge_tally(tally, s.tally);
    } else {
        records.lines = lines_before;
        if (!in.seek_line(lines_at) || records.skip(skip) < skip)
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
