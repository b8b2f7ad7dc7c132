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

// What a names line holds beyond the names of the columns kept.
struct names_line {
    long count = 0;      // its names, those -fields leaves out too
    long line = 0;       // its line in the file
    std::string number;  // its first name when every name is a number, else ""
};

// The names line; an empty first name, as data-frame libraries write the
// column of their row index, is made up as every empty one is.
int read_names(char *line, std::size_t length, const tab_options &opt, data_file_state &st, long line_number,
               names_line &names)
{
    const char separator = static_cast<char>(opt.separator);
    if (length == 0) {
        note_error_detail(ERR_BAD_FIELD_NAME, "Cannot read " + st.file_name + ": line " + std::to_string(line_number) +
                                                  ", which should hold the names of the fields, is empty");
        return ERR_BAD_FIELD_NAME;
    }
    names.count = names_in_line(line, length, opt);
    names.line = line_number;
    long columns = names.count;
    if (opt.column_limit > 0 && opt.column_limit < columns)
        columns = opt.column_limit;
    st.columns.assign(static_cast<std::size_t>(columns), data_column());
    const char *p = names_start(line, length, opt);
    const char *end = line + length;
    bool numbers = opt.header;
    for (long i = 0; i < names.count; i++) {
        const char *stop = cell_end(p, end, static_cast<unsigned char>(separator));
        const std::string text = cell_text(p, stop);
        if (numbers && !is_number_cell(text.data(), text.size()))
            numbers = false;
        else if (numbers && i == 0)
            names.number = text;
        if (i < columns)
            st.columns[static_cast<std::size_t>(i)].name =
                opt.header ? field_name(text.data(), text.size(), i) : "var" + std::to_string(i + 1);
        p = stop < end ? stop + 1 : end;
    }
    if (!numbers)
        names.number.clear();
    return 0;
}

// The fields a load makes, one line each (the row names' field, which a
// warning names, aside), and a names line of numbers alone.
void tell_names(const data_file_state &st, const names_line &names, bool row_names)
{
    for (std::size_t i = row_names ? 1 : 0; i < st.columns.size(); i++)
        msg_printf(" - field <%s>", shown_name(st.columns[i].name.c_str()).c_str());
    if (!names.number.empty())
        warn_number_names(names.line, names.number);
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
    given,  // -delim 32
};

// How a file's blanks separate, as its first lines show.
struct blank_reading {
    blank_split split = blank_split::none;
    bool gaps = false;  // each blank one separator (see tab_options::blank_gaps)
    long cells = 0;     // the cells of a record so read
};

// The records looked at to tell whether a file splits alike at blanks.
constexpr int blank_split_records = 10;

// A line of the first ones, as it splits at blanks: into cells at runs of
// blanks and at each blank, and which of the latter hold a value.
struct blank_line {
    long runs = 0;
    long singles = 0;
    std::vector<char> filled;
    bool tab = false;
    bool number = false;  // a cell split at runs of blanks reads as a number
};

blank_line look_at_blanks(const char *text, std::size_t length, const byte_kinds &blank_kinds)
{
    blank_line b;
    b.tab = std::memchr(text, '\t', length) != nullptr;
    const char *end = text + length;
    for (const char *p = text;; p++) {
        const char *stop = cell_end(p, end, ' ');
        b.filled.push_back(stop > p);
        if (stop >= end)
            break;
        p = stop;
    }
    b.singles = static_cast<long>(b.filled.size());
    std::string squeezed(text, length);
    const std::size_t n = squeeze_blank_runs(squeezed.data(), squeezed.size());
    const char *end_of_cells = squeezed.data() + n;
    for (const char *p = squeezed.data(); n > 0; p++) {
        const char *stop = cell_end(p, end_of_cells, ' ');
        b.runs++;
        const unsigned char *q = reinterpret_cast<const unsigned char *>(p);
        const unsigned char *cell_stop = reinterpret_cast<const unsigned char *>(stop);
        const int cls = is_quoted(p, stop) ? CLASS_STRING : classify_value(q, cell_stop, blank_kinds);
        b.number = b.number || (q == cell_stop && stop > p && (cls == CLASS_INT || cls == CLASS_FLOAT));
        if (stop >= end_of_cells)
            break;
        p = stop;
    }
    return b;
}

// Whether single blanks separate the names: none at the end or two in a
// row, one at the start only as the empty name data-frame libraries write
// over their row index.
bool names_split_at_single_blanks(const char *names, std::size_t length, bool index_allowed)
{
    if (length == 0 || names[length - 1] == ' ' || (names[0] == ' ' && !index_allowed))
        return false;
    for (std::size_t i = 1; i < length; i++)
        if (names[i] == ' ' && names[i - 1] == ' ')
            return false;
    return true;
}

// The cells of a record, when each blank separates one cell from the next
// so that an empty cell between two blanks is a gap, as data-frame
// libraries write gaps ("1.5  100.0"); else 0. So it is where the names
// line splits at single blanks and every record looked at splits at them
// into as many cells as the names, the index's cell filled where the names
// line has one, or, none, into one cell more (row names in front, as R
// writes them with na=""), no cell empty in every record. Without a names
// line every record looked at splits so into as many cells as the first,
// and no cell is empty in all of them: a file laid out in columns pads its
// values with blanks alike in every line.
long cells_with_gaps(const blank_line &first, const std::vector<blank_line> &records, bool header, bool index)
{
    if (records.empty() && header)
        return 0;
    const long cells = header && !index && records[0].singles == first.singles + 1 ? first.singles + 1 : first.singles;
    std::vector<char> filled(static_cast<std::size_t>(cells), 0);
    auto fill = [&](const blank_line &b) {
        for (std::size_t i = 0; i < filled.size(); i++)
            filled[i] = filled[i] || b.filled[i];
    };
    if (!header)
        fill(first);
    for (const blank_line &b : records) {
        if (b.singles != cells || (index && !b.filled[0]))
            return 0;
        fill(b);
    }
    const bool every_cell_filled = std::count(filled.begin(), filled.end(), 0) == 0;
    return (header && cells == first.singles) || every_cell_filled ? cells : 0;
}

// numpy's savetxt writes blanks between values and its names line after
// "# ": a file whose names line begins so and which holds no tab there nor
// in its first record is read with blanks as separators. So is a file
// whose names line and first records (without a names line, its first
// records) hold no tab (nor a comma or semicolon, which a hint names),
// split at blanks into two or more columns alike, every record as many as
// the names or one more (row names in front), and hold a number (else a
// one-column file of texts with blanks stays one), as numpy without its
// mark, R's write.table and pandas' to_csv(sep=' ') write them. -delim 32
// splits at blanks anyway; -delim of another separator never does.
// Whichever way, the first lines tell whether each blank separates (see
// cells_with_gaps).
blank_reading read_blanks(line_reader &in, const tab_options &opt)
{
    const bool given = opt.separator_given;
    if (given ? opt.separator != ' ' : opt.separator != '\t')
        return {};
    char *line;
    std::size_t length;
    if (!in.rewind() || !in.next(&line, &length))
        return {};
    while (!opt.header && is_blank_line(line, length, opt) && in.next(&line, &length)) {
    }
    blank_reading reading;
    reading.split = given ? blank_split::given : blank_split::alike;
    std::string first_line(line, length);
    const bool mark = opt.header && length >= 3 && line[0] == '#' && line[1] == ' ';
    // The names, after numpy's mark.
    const std::size_t names_at =
        mark ? static_cast<std::size_t>(names_start(first_line.data(), first_line.size(), opt) - first_line.data()) : 0;
    const char *names = first_line.data() + names_at;
    const std::size_t names_length = first_line.size() - names_at;
    if (!given) {
        if (std::memchr(names, '\t', names_length) || (mark && !std::memchr(names, ' ', names_length)))
            return {};
        if (!mark && (std::memchr(names, ',', names_length) || std::memchr(names, ';', names_length)))
            return {};
    }
    tab_options blanks = opt;
    blanks.separator = ' ';
    blanks.whitespace[static_cast<unsigned char>(' ')] = false;
    const byte_kinds blank_kinds(blanks);
    const blank_line first = look_at_blanks(names, names_length, blank_kinds);
    std::vector<blank_line> records;
    long lines = 0;
    for (int i = 0; i < blank_split_records && next_record_line(in, blanks, &line, &length, &lines); i++)
        records.push_back(look_at_blanks(line, length, blank_kinds));
    const bool index = opt.header && !mark && names_length > 0 && names[0] == ' ';
    const long gap_cells = first.singles >= 2 && (!opt.header || names_split_at_single_blanks(names, names_length, !mark))
                               ? cells_with_gaps(first, records, opt.header, index)
                               : 0;
    const bool gaps = gap_cells > 0;
    if (mark && !given) {
        reading.split = records.empty() || !records[0].tab ? blank_split::numpy : blank_split::none;
    } else if (!given) {
        const long columns = first.runs;
        bool alike = true;
        bool number = !opt.header && first.number;
        for (const blank_line &b : records) {
            if (b.tab || records[0].runs < 2)
                return {};
            alike = alike && b.runs == records[0].runs && (b.runs == columns || (opt.header && b.runs == columns + 1));
            number = number || b.number;
        }
        if (columns < 2 || (opt.header && records.empty()) || !number)
            return {};
        reading.split = alike || gaps ? blank_split::alike : blank_split::hint;
    }
    if (reading.split == blank_split::none || reading.split == blank_split::hint)
        return reading;
    reading.gaps = gaps;
    reading.cells = gap_cells;
    return reading;
}

// The field of the row names in front of a names line one name short.
constexpr const char *row_names_field = "_rownames";

void insert_row_names(data_file_state &st)
{
    data_column names;
    names.name = row_names_field;
    st.columns.insert(st.columns.begin(), std::move(names));
}

void warn_row_names()
{
    msg_printf("Warning: every record holds one value more than the line of names: the first column holds row names, read as field %s, and the names go to the columns after it",
               row_names_field);
}

// Without a names line the columns are those of the first record, which
// the engine's tab text ends with a separator, as every record: a last
// column of nothing but empty cells is none. (Blanks at a line's end
// separate nothing anyway; -raw reads every cell as the file writes it.)
void drop_ending_separators(data_file_state &st, const column_scan &scan, const tab_options &opt)
{
    const std::size_t last = st.columns.size() - 1;
    if (opt.separator != ' ' && !opt.raw && st.columns.size() > 1 && !scan.valued[last])
        st.columns.pop_back();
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
    const blank_reading reading = read_blanks(in, opt);
    const blank_split split = reading.split;
    if (split == blank_split::numpy || split == blank_split::alike)
        opt.separator = ' ';
    opt.blank_gaps = reading.gaps;
    opt.blank_cells = reading.cells;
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
    // Names hold no gaps: a blank before the first stands over the row
    // index of a data-frame library, whose records hold one cell more.
    if (opt.header && opt.separator == ' ')
        length = squeeze_blank_runs(line, length);
    names_line names;
    int rc = read_names(line, length, opt, st, records.lines, names);
    if (rc != 0)
        return rc;
    // Values past a column limit the load asked for are no surprise; the
    // records are counted whole all the same, for row names.
    const bool limited = opt.column_limit > 0 && opt.column_limit < names.count;
    if (limited && opt.header)
        opt.all_names = names.count;
    // The fields are told once they are known: without a names line the
    // engine's tab text may end each record with a separator, and -fields
    // counts the row names' column.
    auto tell_fields = [&](bool row_names) {
        tell_names(st, names, row_names);
        if (split == blank_split::numpy)
            warn_numpy_blanks();
        else if (split == blank_split::alike)
            warn_blank_columns(opt.blank_gaps, opt.header);
    };
    const bool tell_fields_later = !opt.header || limited;
    if (!tell_fields_later) {
        tell_fields(false);
        if (names.count == 1)
            warn_one_field(line, length, static_cast<char>(opt.separator), split == blank_split::hint);
    }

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
            extra.note_whole(line, length, opt);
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
    // Where each blank separates, a gap in the last column leaves its cell
    // empty.
    const long one_more = extra.one_more + (opt.blank_gaps && extra.one_more > 0 ? extra.empty_past : 0);
    const bool row_names = opt.header && (limited ? extra.whole_one_more : one_more) == classified;
    if (!opt.header && !limited)
        drop_ending_separators(st, scan, opt);
    if (row_names)
        insert_row_names(st);
    if (opt.column_limit > 0 && static_cast<long>(st.columns.size()) > opt.column_limit)
        st.columns.resize(static_cast<std::size_t>(opt.column_limit));
    if (tell_fields_later)
        tell_fields(row_names);
    if (row_names)
        warn_row_names();
    const bool tell_extra = !limited;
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
    warn_read_values(tally, st, missing_text);
    return 0;
}

}  // namespace ril
