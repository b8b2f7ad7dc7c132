// The working record of one data-file read, shared by the readers of
// ril_data, the old format and tab text and by the loader that turns it into
// a frame. Internal to the data-file sources.
#pragma once

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/datafiles/line_reader.h"
#include "ril.h"

namespace ril {

// Limits of the counts in file headers.
constexpr long max_file_fields = 10000;
constexpr long max_file_records = 10000000;

enum data_file_kind { KIND_RIL_DATA = 1, KIND_TAB = 2, KIND_OLD = 4 };

struct data_column {
    std::string name;
    int type = TYPE_FLOAT;
    int usage = USAGE_FIELD;
    float minimum = 1.0f;
    float maximum = 0.0f;
    void *items = nullptr;  // owned until the name space takes it
};

struct data_file_state {
    std::string file_name;
    std::string frame_name;  // the file's own name for the frame, "" when none
    int delimiter = ' ';
    int usage = USAGE_DATA;
    int kind = 0;
    bool marker_alone = true;  // the first line is the format's word alone
    long fields = 0;
    long records = 0;
    bool records_given = false;  // a header's "records:" line was read
    long capacity = 0;  // items allocated per column (and labels)
    std::vector<data_column> columns;
    char **labels = nullptr;  // old format: one label per record

    data_file_state() = default;
    data_file_state(const data_file_state &) = delete;
    data_file_state &operator=(const data_file_state &) = delete;
    ~data_file_state();
};

// Allocates capacity zeroed items for every column (and the labels when
// with_labels), capacity being records bounded by what `rest` bytes can hold
// with at least min_bytes bytes per record. 0, -2.
int allocate_columns(data_file_state &st, long long rest, long min_bytes, bool with_labels);

// The code of a line that could not be read: -2 out of memory, -301 a read
// error, -300 the end of the file.
int read_failure(const line_reader &in);

// The code of read_failure for a header line that could not be read, with
// a detail naming the file and the line it ends after.
int refuse_cut_header(const line_reader &in, const data_file_state &st);
// The code of read_failure for record line `record` (from 0) that could not
// be read, with a detail naming the records the header gives.
int refuse_cut_records(const line_reader &in, const data_file_state &st, long record);
// -301 with a detail naming the file, the line and what is wrong with it.
int refuse_line(const data_file_state &st, long line, const std::string &what);
// `code` with a detail naming the file, the header line by its number and
// text, and what is wrong with it ("gives no record count ...").
int refuse_header_line(const data_file_state &st, long line, const char *text, int code, const std::string &what);
// The same for a file read without that record (class data).
int refuse_header_line(const std::string &file, long line, const char *text, int code, const std::string &what);
// `code` with a detail naming the file and what its header lacks or gives
// wrongly as a whole ("has no field_info line").
int refuse_header(const data_file_state &st, int code, const std::string &what);
// A record line whose values are not the header's fields, one for one:
// -301 for one that ends before its last field, `extra_code` for one that
// holds more values; the detail names the file, the line and the field
// missing or the values in excess.
int refuse_short_record(const data_file_state &st, long line, std::size_t values);
int refuse_long_record(const data_file_state &st, long line, std::size_t values, int extra_code);
// A last record line the file ends inside: no line end after it, and its
// last value not ended as the writer ends every value (a delimiter, a
// blank). -300 with a detail: the value may have been cut.
int refuse_cut_last_line(const data_file_state &st, long line);
// The words of such a detail after "Cannot read FILE: ", for a line that
// holds the last `holder` (record, class, member) and whose last `value`
// has no `mark` after it: "it ends inside line 7, the last record: ...".
std::string cut_last_line_text(long line, const char *holder, const char *mark, const char *value);

// Readers of a file whose first line has been read.
int read_ril_data(line_reader &in, data_file_state &st);
int read_old_data(line_reader &in, data_file_state &st);

struct tab_options {
    int separator = '\t';
    bool separator_given = false;  // -delim: no other separator is guessed
    bool header = true;
    bool has_missing = false;
    int missing = 0;
    bool notations = false;  // the notations of is_missing_notation read as missing too
    long first = -1;  // -1: from the first record
    long last = -1;   // -1: to the last record
    long column_limit = -1;
    bool whitespace[256] = {};
    bool raw = false;  // every column text, each cell as the file writes it, quotes too
    // Found by the reader, not given. Where blanks separate: with blank_gaps
    // each blank is one separator, so that an empty cell between two blanks
    // is a gap, in every record that splits so into blank_cells cells, as
    // data-frame libraries write gaps; other records, and every record of a
    // file laid out in columns, split at runs of blanks.
    bool blank_gaps = false;
    long blank_cells = 0;
    // The names of a names line that -fields cuts (0: it cuts none), whose
    // records are counted whole, so that row names are found all the same.
    long all_names = 0;
    // Found by the reader, not given: the byte offsets of the comment lines
    // numpy writes after its names line, [comments_begin, comments_end),
    // and of its footer, from records_end on. No line there is a record.
    long long comments_begin = 0;
    long long comments_end = 0;
    long long records_end = LLONG_MAX;

    bool is_comment_at(long long offset) const { return offset >= comments_begin && offset < comments_end; }
};
// Whether the value text is one of the usual notations of a missing value:
// "NA", "NULL" (as SQL exports and pandas' na_rep write it), the other
// words pandas reads as missing, "null" (as JavaScript and Java print a
// null), "None", "N/A" and "n/a", "nan" in any case and with a sign or
// without ("NaN", "-nan"), "." or "-".
bool is_missing_notation(const char *text, std::size_t length);
// Reads tab text from the start of the file.
int read_tab_text(line_reader &in, data_file_state &st, const tab_options &opt);
// Whether a non-empty text, written into tab text as it is, would load back
// as something else: a number ("007" as 7, "inf"), a quoted cell (it starts
// with a quote) or a text without its last CR. Quoted, it reads back as it
// was.
bool tab_text_needs_quotes(const char *text);
// Whether a text written into tab text as it stands reads back as one
// whole cell: a quoted part that closes, and no tab or line break outside
// it; nothing outside quotes ends in a CR, which the reader drops.
bool tab_text_is_one_cell(const char *text);
// The word of another format a text begins with, as that format's first
// line does ("ril_data", "begin_hdr", ...), or null: load chooses its reader
// by the first line's beginning, so such a first cell must be quoted.
const char *other_format_word(const char *text);
// Whether a column of these texts, written quoted where they need it, loads
// back as numbers all the same: every text that is not empty is a number in
// the form programs write numbers in ("7", "1.5"), as quoted numbers are
// read as numbers.
bool tab_texts_load_as_numbers(char *const *texts, long count);

// Field types and usages a file may give: int, float or string vectors of a
// usage that no name-space machinery treats as a directory, link, "/sys" or
// frame; usage 201 (class) only on int vectors.
bool file_field_allowed(long type, long usage);
// Frame usages a file may give: plain, vector data, data frame, class data.
bool file_frame_usage_allowed(long usage);

// Header lines: keys are recognised by the beginning of the line, and a
// value is the text after the first blank ("" when there is none).
bool starts_with(const char *line, const char *key);
const char *header_value(const char *line);
// The first c in [p, end), else end (also when p is at or past end).
template <typename Char>
Char *find_char_or_end(Char *p, Char *end, char c)
{
    if (p >= end)
        return end;
    Char *found = static_cast<Char *>(std::memchr(p, c, static_cast<std::size_t>(end - p)));
    return found ? found : end;
}
// Cuts a header line at its first CR or LF.
void cut_header_line(char *line);
// Reads the next header line and cuts it: 0 or the code of read_failure.
int next_header_line(line_reader &in, char **line);
// Reads the count a header line gives ("records: 12"): false unless the
// value starts with digits and is `least` to `limit`.
bool read_header_count(const char *line, long least, long limit, long *count);
// Reads the character code a "delimitter:" line gives: false unless it is
// 1 to 255.
bool read_header_delimiter(const char *line, int *delimiter);
// Takes the "records:" and "fields:" lines of a data header (line number
// `line` of the file) into st: -303 or -302 with a detail for a count out
// of range, else 0 (also for any other line).
int read_count_line(const char *line, long number, data_file_state &st);
// Fills st.columns from the st.fields lines after a field-info key, each
// line cut and handed to read_column (ERR_END_OF_LINE: no name; another
// code: a detail naming the line is noted by read_column through
// refuse_header_line). 0 or the first failure's code.
int read_field_lines(line_reader &in, data_file_state &st,
                     int (*read_column)(char *line, long number, data_file_state &st, data_column &col));
// The count checks at a data header's end: -303 without a "records:" line,
// -302 without a "fields:" line, each with a detail, else 0.
int check_header_counts(const data_file_state &st);
// Reads the header of ril_data or the old format up to "end_of_hdr": the
// record and field counts into st, every line also to read_line with its
// number (0 or an error code), then the count checks. 0 or the first
// failure's code.
template <typename ReadLine>
int read_data_header(line_reader &in, data_file_state &st, ReadLine read_line)
{
    for (;;) {
        char *line;
        if (next_header_line(in, &line) != 0)
            return refuse_cut_header(in, st);
        if (starts_with(line, "end_of_hdr"))
            return check_header_counts(st);
        int rc = read_count_line(line, in.line_number(), st);
        if (rc == 0)
            rc = read_line(line, in.line_number());
        if (rc != 0)
            return rc;
    }
}

// Reads the st.records record lines after a header, each handed to
// read_record(line, length, record, number) with its number in the file
// (0 or an error code). The first failure's code; that of
// refuse_cut_records when a line is missing or lies beyond the allocated
// capacity; that of refuse_cut_last_line when the file ends inside the
// last record line, which ends_whole(line, length) tells is not whole.
template <typename ReadRecord, typename EndsWhole>
int read_record_lines(line_reader &in, const data_file_state &st, ReadRecord read_record, EndsWhole ends_whole)
{
    char *line;
    std::size_t length;
    for (long record = 0; record < st.records; record++) {
        if (record >= st.capacity || !in.next(&line, &length))
            return refuse_cut_records(in, st, record);
        if (!in.last_line_ended() && !ends_whole(line, length))
            return refuse_cut_last_line(st, in.line_number());
        int rc = read_record(line, length, record, in.line_number());
        if (rc != 0)
            return rc;
    }
    return 0;
}

// The outermost frame that creating the frame path would make (what a
// failed load removes again): the first prefix a, a.b, ... that does not
// exist, else the path itself.
std::string first_new_frame(root_handle root, const std::string &path);

// What a member's name or string items must not hold in a format (the
// characters that end them when the file is read back): such a name or
// string would come back cut, or shift every value after it.
// Every character that C's isspace takes for white space: what the readers
// that split at words break a name at.
constexpr const char *any_white_space = " \t\n\v\f\r";

struct saved_text_rule {
    const char *name_breaks;
    const char *item_breaks;
    const char *member = "field";  // what a refusal calls a member ("class")
};

// 0 when no member name and no string item holds what the rule forbids;
// else ERR_SAVE_FIELD_TYPE with a detail naming the member (and the item).
// A writer refuses such a frame before it opens its file, so what it writes
// always loads back as it was and an earlier file stays untouched.
int check_saved_texts(name_entry *const *members, int count, saved_text_rule rule);

// A member's name as a refusal names it: its control characters written
// out ("\\x0b"), so the line stays one line and shows them.
std::string shown_name(const char *name);

// The name a writer stores for an entry: its path's text after the last "/".
std::string stored_entry_name(const char *path);
// The date line's text as C asctime writes it, line feed included.
std::string asctime_text();

}  // namespace ril
