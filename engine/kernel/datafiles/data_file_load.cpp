// "load": choosing the reader by the file's first line, and turning a read
// data file into a frame of fields.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/interpreter/engine_hooks.h"
#include "kernel/platform/error_detail.h"
#include "kernel/platform/invariants.h"

namespace ril {
namespace {

// The file name after its last "/" up to its first ".".
std::string name_from_file(const char *file)
{
    const char *slash = std::strrchr(file, '/');
    std::string base = slash ? slash + 1 : file;
    return base.substr(0, base.find('.'));
}

// -305: two columns make one field. A tab-text names line makes blanks,
// dots, slashes, backslashes and commas "_", so "a b" and "a.b" meet there.
int refuse_duplicate_field(const data_file_state &st, const std::string &frame, const std::string &field)
{
    std::string text = "Two columns make the field " + shown_name(frame.c_str()) + "." + shown_name(field.c_str());
    if (st.kind == KIND_TAB && field.find('_') != std::string::npos)
        text += " (blanks, dots, slashes, backslashes and commas in a name become \"_\")";
    note_error_detail(ERR_DUPLICATE_FIELD, std::move(text));
    return ERR_DUPLICATE_FIELD;
}

// Creates the frame and inserts every column; a failure removes the frame
// again. Old-format labels follow as a field of their own.
int insert_loaded_frame(root_handle root, const std::string &name, data_file_state &st)
{
    // Readers fail before a record beyond what they allocated.
    if (st.capacity != st.records)
        return ERR_END_OF_FILE;
    std::string made = first_new_frame(root, name);
    int rc = create_frame_path(root, name.c_str(), st.usage);
    if (rc != 0)
        return rc;
    int count = static_cast<int>(st.records);
    for (data_column &col : st.columns) {
        rc = insert_field(root, name.c_str(), col.name.c_str(), col.type, col.usage, count,
                          col.items);
        if (rc != 0) {
            remove_entry_with_references(root, made.c_str());
            return rc == ERR_ENTRY_EXISTS ? refuse_duplicate_field(st, name, col.name) : rc;
        }
        col.items = nullptr;
    }
    if (st.kind == KIND_OLD && st.labels) {
        std::string labels = name + "_labels";
        rc = insert_field(root, nullptr, labels.c_str(), TYPE_STRING, USAGE_FIELD, count,
                          st.labels);
        if (rc != 0) {
            remove_entry_with_references(root, made.c_str());
            return rc;
        }
        st.labels = nullptr;
    }
    return 0;
}

bool tab_options_from(const load_options &options, tab_options &opt)
{
    // The notations stand for the missing value, which must be known; cells
    // read as they stand know no missing value.
    if ((options.notations && !options.missing) || (options.raw && options.missing))
        return false;
    opt.notations = options.notations;
    opt.raw = options.raw;
    if (options.separator < 0 || options.separator > 255)
        return false;
    opt.separator = options.separator;
    opt.separator_given = options.separator_given;
    if (options.missing) {
        opt.has_missing = true;
        opt.missing = static_cast<int>(*options.missing);
    }
    const long first = options.first, last = options.last;
    if ((first < 0) != (last < 0) || (first >= 0 && last < first))
        return false;
    opt.first = first;
    opt.last = last;
    opt.header = options.header;
    opt.column_limit = options.column_limit;
    // Line ends and the separator itself cannot be white space, but for a
    // blank: where blanks separate, a run of them is one separator anyway.
    for (int code : options.whitespace) {
        if (code < 0 || code > 255 || code == '\r' || code == '\n' || (code == opt.separator && code != ' '))
            return false;
        opt.whitespace[code] = true;
    }
    return true;
}

// A file whose lines end in CR alone, as old systems wrote text, reads as
// one line holding CRs and no LF at all; a one-line file that ends in LF
// (one record saved without a names line) may hold a CR in a cell.
bool ends_lines_with_cr_alone(const char *line, std::size_t length, const line_reader &in)
{
    return in.remaining() == 0 && !in.last_line_ended() && std::memchr(line, '\r', length) != nullptr;
}

// Whether the line is the word, blanks after it aside.
bool is_word_alone(const char *line, std::size_t length, const char *word)
{
    std::string_view text(line, length);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r'))
        text.remove_suffix(1);
    return text == word;
}

// A file without a first line: empty, a byte-order mark alone, or one that
// could not be read.
int refuse_missing_first_line(const char *file, const line_reader &in)
{
    const int code = in.failed() ? read_failure(in) : ERR_END_OF_LINE;
    if (code == ERR_NO_MEMORY)
        return code;
    const char *what = in.failed()                ? "line 1 cannot be read"
                       : in.has_byte_order_mark() ? "it holds a byte-order mark alone: line 1, which tells the format, is missing"
                                                  : "it is empty: line 1, which tells the format, is missing";
    note_error_detail(code, std::string("Cannot read ") + file + ": " + what);
    return code;
}

// The cells as they stand are those of tab text alone.
int refuse_raw_format(const char *file, const char *format)
{
    note_error_detail(ERR_BAD_PARAMETERS, std::string("Cannot read ") + file + " with -raw: it is a " + format +
                                              " file, and -raw reads tab text");
    return ERR_BAD_PARAMETERS;
}

int refuse_cr_line_ends(const char *file)
{
    note_error_detail(ERR_RECORD_COUNT, std::string("Cannot read ") + file +
                                            ": its lines end in CR alone (old line ends); save it with LF or CR LF line ends");
    return ERR_RECORD_COUNT;
}

}  // namespace

int load_data_file(root_handle root, const char *file, const load_options &options)
{
    if (!file)
        return ERR_BAD_PARAMETERS;
    const char *name = options.name;
    const bool raw = options.raw;
    tab_options opt;
    if (!tab_options_from(options, opt))
        return ERR_BAD_PARAMETERS;
    line_reader in;
    if (!in.open(file))
        return ERR_FILE_READ;
    char *line;
    std::size_t length;
    if (!in.next(&line, &length))
        return refuse_missing_first_line(file, in);
    if (ends_lines_with_cr_alone(line, length, in))
        return refuse_cr_line_ends(file);
    if (const char *format = raw ? other_format_word(line) : nullptr)
        return refuse_raw_format(file, format);
    if (starts_with(line, "ril_cldata")) {
        in.close();
        return read_cldata_file(root, file, name);
    }
    if (starts_with(line, "ril_vdata")) {
        in.close();
        return read_vdata_file(root, file, name);
    }
    if (starts_with(line, "ril_som")) {
        in.close();
        RIL_ASSERT(engine_hooks != nullptr);
        return engine_hooks->read_map_file(root, file, name);
    }
    data_file_state st;
    st.file_name = file;
    int rc;
    if (starts_with(line, "ril_data")) {
        st.kind = KIND_RIL_DATA;
        st.marker_alone = is_word_alone(line, length, "ril_data");
        rc = read_ril_data(in, st);
    } else if (starts_with(line, "begin_hdr")) {
        st.kind = KIND_OLD;
        st.marker_alone = is_word_alone(line, length, "begin_hdr");
        rc = read_old_data(in, st);
    } else {
        st.kind = KIND_TAB;
        rc = read_tab_text(in, st, opt);
    }
    in.close();
    if (rc != 0)
        return rc;
    std::string entry = name ? name : !st.frame_name.empty() ? st.frame_name : name_from_file(file);
    if (entry.empty())
        return ERR_BAD_PARAMETERS;
    return insert_loaded_frame(root, entry, st);
}

}  // namespace ril
