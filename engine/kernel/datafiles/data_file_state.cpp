// Shared pieces of the data-file readers: the working record, the rules for
// types and usages taken from files, and header-line helpers.
#include "kernel/datafiles/data_file_state.h"

#include <cstring>
#include <ctime>

#include "kernel/platform/error_detail.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

// Supplies the steps that data-file readers share, all working on one data_file_state. Header
// lines are read and cut, their counts go into the state, field lines fill its columns, and
// allocate_columns then sizes the storage from both. Failures go through the refuse functions,
// which note a detail and return the code to pass on. The state owns the column items and labels
// until they are taken over, and the destructor frees them by type and capacity, so neither may
// change after allocation. Text checks and name helpers for writers are here too.
data_file_state::~data_file_state()
{
    for (data_column &col : columns)
        free_typed_vector(col.type, static_cast<int>(capacity), col.items);
    free_typed_vector(TYPE_STRING, static_cast<int>(capacity), labels);
}

int allocate_columns(data_file_state &st, long long rest, long min_bytes, bool with_labels)
{
    // A header may claim more records than the rest of the file can hold; a
    // file like that fails before its last record, so never allocate more
    // than one record beyond what the bytes allow.
    long long fit = rest / (min_bytes > 0 ? min_bytes : 1) + 1;
    // With 100 bytes left and at least 10 per record, fit is 11: a header claiming 5000 records
    // gets 11 items per column, one claiming 4 gets 4.
    st.capacity = st.records < fit ? st.records : static_cast<long>(fit);
    int count = static_cast<int>(st.capacity);
    for (data_column &col : st.columns) {
        // Needs the column's final type, so the field lines must have been read. On failure the
        // columns already allocated stay in st, whose destructor frees them.
        int rc = alloc_typed_vector(col.type, count, &col.items);
        if (rc != 0)
            return rc;
    }
    if (with_labels) {
        // The allocator writes through a void pointer, so the block is received here first and
        // labels stays null if the call fails.
        void *block = nullptr;
        int rc = alloc_typed_vector(TYPE_STRING, count, &block);
        if (rc != 0)
            return rc;
        st.labels = static_cast<char **>(block);
    }
    return 0;
}

int read_failure(const line_reader &in)
{
    // Memory is asked about first, so that a lack of it is not reported as a fault of the file.
    // When the reader reports neither problem, the answer is the end of the file.
    if (in.out_of_memory())
        return ERR_NO_MEMORY;
    return in.failed() ? ERR_END_OF_LINE : ERR_END_OF_FILE;
}

bool file_field_allowed(long type, long usage)
{
    if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING)
        return false;
    switch (usage) {
    case USAGE_DIR:
    case USAGE_DIR_LINK:
    case USAGE_SYS:
    case USAGE_VDATA:
    case USAGE_DATA:
    case USAGE_CLDATA:
        return false;
    case USAGE_CLASS:
        return type == TYPE_INT;
    // Usage numbers not listed above are accepted, so a new usage with special meaning to the name
    // space needs a case here.
    default:
        return true;
    }
}

bool file_frame_usage_allowed(long usage)
{
    return usage == USAGE_ANY || usage == USAGE_VDATA || usage == USAGE_DATA ||
           usage == USAGE_CLDATA;
}

bool starts_with(const char *line, const char *key)
{
    // Compares only the key's length, so "records:" matches "records: 12" and whatever else
    // follows the colon.
    return std::strncmp(line, key, std::strlen(key)) == 0;
}

const char *other_format_word(const char *text)
{
    if (!text)
        return nullptr;
    // None of these words is the beginning of another, so their order does not affect the result.
    for (const char *word : {"ril_cldata", "ril_vdata", "ril_som", "ril_data", "begin_hdr"})
        if (starts_with(text, word))
            return word;
    return nullptr;
}

const char *header_value(const char *line)
{
    // "records: 12" gives "12". Without a blank the result points at the line's terminator, so
    // callers can read it without a null check. It points into the line and lives only as long as
    // that.
    const char *blank = std::strchr(line, ' ');
    return blank ? blank + 1 : line + std::strlen(line);
}

void cut_header_line(char *line)
{
    // With no CR or LF, strcspn gives the full length and the write just replaces the existing
    // terminator.
    line[std::strcspn(line, "\r\n")] = '\0';
}

namespace {

// The word of the first line that chose the reader.
const char *format_marker(const data_file_state &st)
{
    return st.kind == KIND_OLD ? "begin_hdr" : "ril_data";
}

}  // namespace

int refuse_cut_header(const line_reader &in, const data_file_state &st)
{
    const int code = read_failure(in);
    // Out of memory returns without building the strings of a detail.
    if (code == ERR_NO_MEMORY)
        return code;
    // At the end of the file the last line read is named; after a read error it is the one
    // following, which could not be read.
    const std::string line = std::to_string(in.line_number() + (code == ERR_END_OF_FILE ? 0 : 1));
    std::string text = "Cannot read " + st.file_name + ": ";
    if (code == ERR_END_OF_FILE)
        text += "it ends after line " + line + ", inside its header (no end_of_hdr line)";
    else
        text += "line " + line + " of its header cannot be read";
    // Tab text whose first name begins with the word is read as such a file.
    if (!st.marker_alone)
        text += std::string("; its first line begins ") + format_marker(st) +
                ", which marks a data file: tab text whose first name begins so is read as one (rename that column)";
    note_error_detail(code, std::move(text));
    return code;
}

int refuse_cut_records(const line_reader &in, const data_file_state &st, long record)
{
    // When read_record_lines stops at the capacity it has not tried to read, so no failure is
    // pending in the reader and the end-of-file code results.
    const int code = read_failure(in);
    if (code == ERR_NO_MEMORY)
        return code;
    const std::string records = std::to_string(st.records);
    std::string text = "Cannot read " + st.file_name + ": ";
    if (record >= st.capacity)
        text += "its header gives " + records + " records, more than the rest of the file can hold";
    else if (code == ERR_END_OF_FILE)
        text += "it ends after line " + std::to_string(in.line_number()) + ", after " + std::to_string(record) +
                " of the " + records + " records its header gives";
    else
        text += "line " + std::to_string(in.line_number() + 1) + " cannot be read";
    note_error_detail(code, std::move(text));
    return code;
}

int refuse_line(const data_file_state &st, long line, const std::string &what)
{
    note_error_detail(ERR_END_OF_LINE, "Cannot read " + st.file_name + ": line " + std::to_string(line) + " " + what);
    return ERR_END_OF_LINE;
}

int refuse_header_line(const data_file_state &st, long line, const char *text, int code, const std::string &what)
{
    return refuse_header_line(st.file_name, line, text, code, what);
}

int refuse_header_line(const std::string &file, long line, const char *text, int code, const std::string &what)
{
    note_error_detail(code, "Cannot read " + file + ": line " + std::to_string(line) + ", \"" +
                                shown_value_text(text, std::strlen(text)) + "\", " + what);
    return code;
}

int refuse_header(const data_file_state &st, int code, const std::string &what)
{
    note_error_detail(code, "Cannot read " + st.file_name + ": its header " + what);
    return code;
}

int refuse_short_record(const data_file_state &st, long line, std::size_t values)
{
    // The count of values read is also the index of the first missing field: after 2 of 4 values,
    // columns[2] is named.
    std::string text = "holds " + std::to_string(values) + " of the " + std::to_string(st.columns.size()) +
                       " values its header gives";
    // Keeps the index inside columns when no field is missing.
    if (values < st.columns.size())
        text += ": field <" + shown_name(st.columns[values].name.c_str()) + "> is missing";
    return refuse_line(st, line, text);
}

int refuse_long_record(const data_file_state &st, long line, std::size_t values, int extra_code)
{
    note_error_detail(extra_code, "Cannot read " + st.file_name + ": line " + std::to_string(line) + " holds " +
                                      std::to_string(values) + " values, more than the " +
                                      std::to_string(st.columns.size()) + " fields its header gives");
    return extra_code;
}

int refuse_cut_last_line(const data_file_state &st, long line)
{
    const char *end_mark = st.kind == KIND_OLD ? "blank" : "delimiter";
    note_error_detail(ERR_END_OF_FILE,
                      "Cannot read " + st.file_name + ": " + cut_last_line_text(line, "record", end_mark, "value"));
    return ERR_END_OF_FILE;
}

std::string cut_last_line_text(long line, const char *holder, const char *mark, const char *value)
{
    return "it ends inside line " + std::to_string(line) + ", the last " + holder + ": no line end, and no " + mark +
           " after its last " + value + ", which may be cut (end the line if it is whole)";
}

int next_header_line(line_reader &in, char **line)
{
    std::size_t length;
    // Callers that get a nonzero result let refuse_cut_header derive the code again from the
    // reader, so nothing may be read in between.
    if (!in.next(line, &length))
        return read_failure(in);
    cut_header_line(*line);
    return 0;
}

bool read_header_count(const char *line, long least, long limit, long *count)
{
    const char *value = header_value(line);
    const char *end = value;
    *count = read_long(value, &end);
    // An unmoved end means no number was found. Text after the number is not examined, and count
    // has been written even when the result is false.
    return end != value && *count >= least && *count <= limit;
}

bool read_header_delimiter(const char *line, int *delimiter)
{
    long code = read_long(header_value(line));
    // The range fits one unsigned byte without the zero that ends strings. On refusal the
    // delimiter keeps its earlier value.
    if (code < 1 || code > 255)
        return false;
    *delimiter = static_cast<int>(code);
    return true;
}

int read_count_line(const char *line, long number, data_file_state &st)
{
    if (starts_with(line, "records:")) {
        // Needed because 0 is a valid record count, so st.records alone cannot tell an empty file
        // from a missing line.
        st.records_given = true;
        if (read_header_count(line, 0, max_file_records, &st.records))
            return 0;
        return refuse_header_line(st, number, line, ERR_RECORD_COUNT,
                                  "gives no record count (a whole number from 0 to " +
                                      std::to_string(max_file_records) + ")");
    }
    if (starts_with(line, "fields:")) {
        // The least count is 1, so a value of 0 in st.fields later means that the line was absent.
        if (read_header_count(line, 1, max_file_fields, &st.fields))
            return 0;
        return refuse_header_line(st, number, line, ERR_FIELD_COUNT,
                                  "gives no field count (a whole number from 1 to " +
                                      std::to_string(max_file_fields) + ")");
    }
    // Other lines are no error: read_data_header hands each line that passes here to its own
    // read_line as well.
    return 0;
}

int read_field_lines(line_reader &in, data_file_state &st,
                     int (*read_column)(char *line, long number, data_file_state &st, data_column &col))
{
    // The number of field lines to read comes from the count, so the fields: line must come
    // earlier in the header.
    if (st.fields <= 0)
        return refuse_header(st, ERR_FIELD_COUNT, "gives no fields: line before its field lines");
    // Replaces whatever columns were there, so this must run before allocate_columns gives them
    // items.
    st.columns.assign(static_cast<std::size_t>(st.fields), data_column());
    for (data_column &col : st.columns) {
        char *line;
        if (next_header_line(in, &line) != 0)
            return refuse_cut_header(in, st);
        int rc = read_column(line, in.line_number(), st, col);
        // read_column returns this code without a detail, so it is added here; its other codes are
        // passed on with the detail already noted.
        if (rc == ERR_END_OF_LINE)
            return refuse_line(st, in.line_number(), "gives no field name, as a field line of its header must");
        if (rc != 0)
            return rc;
    }
    return 0;
}

int check_header_counts(const data_file_state &st)
{
    if (!st.records_given)
        return refuse_header(st, ERR_RECORD_COUNT, "has no records: line, which gives the record count");
    if (st.fields <= 0)
        return refuse_header(st, ERR_FIELD_COUNT, "has no fields: line, which gives the field count");
    return 0;
}

std::string first_new_frame(root_handle root, const std::string &path)
{
    std::size_t slash = path.rfind('/');
    std::size_t from = slash == std::string::npos ? 0 : slash + 1;
    // Starting one past the segment's first character keeps a leading dot from giving an empty
    // name. For "a/b.c.d" the prefixes tried are "a/b" and then "a/b.c"; dots before the last
    // slash are ignored.
    for (std::size_t i = from + 1; i < path.size(); i++) {
        if (path[i] != '.')
            continue;
        std::string prefix = path.substr(0, i);
        // 0 means the name is free, so the shortest free prefix wins and frames that already exist
        // are never returned from this loop.
        if (check_name_free(root, prefix.c_str()) == 0)
            return prefix;
    }
    // Reached when there is no inner dot or each prefix exists already; the full path itself is
    // not looked up.
    return path;
}

namespace {

const char *separator_word(char c)
{
    switch (c) {
    case '\t':
        return "a tab";
    case '\n':
        return "a line break";
    case '\r':
        return "a carriage return";
    case '\v':
        return "a vertical tab";
    case '\f':
        return "a form feed";
    // Whatever is not listed is called a blank, so a rule that forbids a character other than
    // white space needs a case here.
    default:
        return "a blank";
    }
}

}  // namespace

int check_saved_texts(name_entry *const *members, int count, saved_text_rule rule)
{
    for (int m = 0; m < count; m++) {
        const name_entry *member = members[m];
        // Names are checked for members of each type, before the test below skips those that have
        // no texts.
        if (const char *c = std::strpbrk(member->name, rule.name_breaks)) {
            note_error_detail(ERR_SAVE_FIELD_TYPE, std::string("The name of ") + rule.member + " <" +
                                                       shown_name(member->name) + "> holds " + separator_word(*c) +
                                                       ", which this format cannot read back");
            return ERR_SAVE_FIELD_TYPE;
        }
        if (member->type != TYPE_STRING || !member->data)
            continue;
        char *const *items = static_cast<char *const *>(member->data);
        for (int i = 0; i < member->count; i++) {
            // Null items hold no text and are passed over. The item number in the refusal counts
            // from 0.
            const char *c = items[i] ? std::strpbrk(items[i], rule.item_breaks) : nullptr;
            if (c) {
                note_error_detail(ERR_SAVE_FIELD_TYPE, "Field <" + shown_name(member->name) + ">, item " +
                                                           std::to_string(i) + ": its text holds " + separator_word(*c) +
                                                           ", which this format cannot read back");
                return ERR_SAVE_FIELD_TYPE;
            }
        }
    }
    return 0;
}

std::string shown_name(const char *name)
{
    const std::size_t length = std::strlen(name);
    return escaped_text(name, length, length);
}

std::string stored_entry_name(const char *path)
{
    // "/data/x.y" gives "x.y", and a path without a slash is returned whole.
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::string asctime_text()
{
    std::time_t now = std::time(nullptr);
    std::tm local;
    char buf[64];
    // asctime_r needs room for at least 26 bytes, which buf exceeds. If either call fails, a lone
    // line feed is returned, so the date line still ends.
    if (!localtime_r(&now, &local) || !asctime_r(&local, buf))
        return "\n";
    return buf;
}

}  // namespace ril
