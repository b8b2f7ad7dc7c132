// The vector-data file "ril_vdata": a frame of members of any length, one
// member per line as name, type, usage, item count and the items.
#include <cstring>
#include <string>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/datafiles/record_numbers.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "kernel/datafiles/text_file_writer.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Blank-separated words across lines, as scanf reads them, and the string
// items that end at the next blank.
class word_scanner {
public:
    explicit word_scanner(line_reader &in) : in_(in) {}

    // The next word (skipping white space and line ends), NUL-terminated in
    // place. False at the end of the file.
    bool word(char **text, std::size_t *length)
    {
        for (;;) {
            while (pos_ < length_ && is_c_space(line_[pos_]))
                pos_++;
            if (pos_ < length_)
                break;
            if (!next_line())
                return false;
        }
        std::size_t start = pos_;
        while (pos_ < length_ && !is_c_space(line_[pos_]))
            pos_++;
        *text = line_ + start;
        *length = pos_ - start;
        if (pos_ < length_)
            pos_++;  // the white space after the word
        line_[start + *length] = '\0';
        return true;
    }

    // A string item: the characters up to the next blank (which is taken
    // too) or the line end. False when the line has nothing left.
    bool item(char **text, std::size_t *length)
    {
        if (!line_ || pos_ >= length_)
            return false;
        std::size_t start = pos_;
        while (pos_ < length_ && line_[pos_] != ' ')
            pos_++;
        *text = line_ + start;
        *length = pos_ - start;
        if (pos_ < length_)
            pos_++;
        line_[start + *length] = '\0';
        return true;
    }

    // Bytes left in the current line and the rest of the file.
    long long remaining() const
    {
        return in_.remaining() + static_cast<long long>(length_ - pos_);
    }

    int failure() const { return read_failure(in_); }

private:
    bool next_line()
    {
        if (!in_.next(&line_, &length_)) {
            line_ = nullptr;
            length_ = pos_ = 0;
            return false;
        }
        pos_ = 0;
        return true;
    }

    line_reader &in_;
    char *line_ = nullptr;
    std::size_t length_ = 0;
    std::size_t pos_ = 0;
};

// One of the first four lines: "key" then a blank, white space and a value.
bool read_key_line(line_reader &in, const char *key, std::string &value)
{
    char *line;
    std::size_t length;
    if (!in.next(&line, &length))
        return false;
    cut_header_line(line);
    if (!starts_with(line, key))
        return false;
    const char *blank = std::strchr(line, ' ');
    if (!blank)
        return false;
    while (is_c_space(*blank))
        blank++;
    value = blank;
    return !value.empty();
}

// A number word as scanf "%ld" reads it; false when it holds no number.
bool read_count_word(word_scanner &words, long *value, int *code)
{
    char *text;
    std::size_t n;
    if (!words.word(&text, &n)) {
        *code = words.failure();
        return false;
    }
    const char *end = text;
    *value = read_long(text, &end);
    if (end == text) {
        *code = ERR_GENERAL;
        return false;
    }
    return true;
}

// The items of one member; at names the file and the member for the lines
// that name a value no number of its type.
int read_items(word_scanner &words, int type, int count, void *items, value_place at)
{
    char *text;
    std::size_t n;
    bool warned = false;
    for (int i = 0; i < count; i++) {
        if (type == TYPE_STRING) {
            if (!words.item(&text, &n))
                return ERR_END_OF_LINE;
            char *copy = copy_text(text, n);
            if (!copy)
                return ERR_NO_MEMORY;
            static_cast<char **>(items)[i] = copy;
            continue;
        }
        if (!words.word(&text, &n))
            return words.failure();
        at.item = i;
        const int rc = type == TYPE_INT
                           ? read_int_value(text, n, at, ERR_GENERAL, &static_cast<int32_t *>(items)[i])
                           : read_float_value(text, n, at, ERR_GENERAL, &warned, &static_cast<float *>(items)[i]);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// One member line: read, checked and inserted into the frame.
int read_member(root_handle root, const char *file, const std::string &frame, word_scanner &words)
{
    char *text;
    std::size_t n;
    if (!words.word(&text, &n))
        return words.failure();
    std::string name(text, n);
    long type = 0, usage = 0, count = 0;
    int code = 0;
    if (!read_count_word(words, &type, &code) || !read_count_word(words, &usage, &code) ||
        !read_count_word(words, &count, &code))
        return code;
    if (!file_field_allowed(type, usage) || count < 0)
        return ERR_GENERAL;
    // Every item takes at least one character of the file.
    if (count > words.remaining())
        return ERR_END_OF_FILE;
    void *items = nullptr;
    if (count > 0) {
        int rc = alloc_typed_vector(static_cast<int>(type), static_cast<int>(count), &items);
        if (rc != 0)
            return rc;
    }
    int rc = read_items(words, static_cast<int>(type), static_cast<int>(count), items,
                        value_place{file, name.c_str()});
    if (rc == 0)
        rc = insert_field(root, frame.c_str(), name.c_str(), static_cast<int>(type),
                          static_cast<int>(usage), static_cast<int>(count), items);
    if (rc != 0)
        free_typed_vector(static_cast<int>(type), static_cast<int>(count), items);
    return rc;
}

// -300 or -301 for member m (from 0) that the file ends inside, or whose
// line ends before its items, with a detail naming the file and the line.
int refuse_cut_member(int code, const char *file, const line_reader &in, long m, long members)
{
    const std::string member = "member " + std::to_string(m + 1) + " of its " + std::to_string(members);
    const std::string line = std::to_string(in.line_number());
    note_error_detail(code, std::string("Cannot read ") + file + ": " +
                                (code == ERR_END_OF_FILE ? "it ends after line " + line + ", inside " + member
                                                         : "line " + line + " ends inside " + member +
                                                               ", before all its items"));
    return code;
}

}  // namespace

int read_vdata_file(root_handle root, const char *file, const char *name)
{
    line_reader in;
    if (!in.open(file))
        return ERR_GENERAL;
    char *line;
    std::size_t length;
    if (!in.next(&line, &length))
        return ERR_GENERAL;
    cut_header_line(line);
    std::string file_name, usage_text, count_text;
    if (std::strcmp(line, "ril_vdata") != 0 || !read_key_line(in, "name:", file_name) ||
        !read_key_line(in, "usage:", usage_text) ||
        !read_key_line(in, "num_of_fields:", count_text))
        return ERR_GENERAL;
    long usage = read_long(usage_text.c_str());
    long members = read_long(count_text.c_str());
    if (!file_frame_usage_allowed(usage) || members < 0)
        return ERR_GENERAL;
    std::string frame = name ? name : file_name;
    if (frame.empty())
        return ERR_BAD_PARAMETERS;
    int rc = create_frame_path(root, frame.c_str(), static_cast<int>(usage));
    if (rc != 0)
        return rc;
    word_scanner words(in);
    for (long m = 0; m < members; m++) {
        rc = read_member(root, file, frame, words);
        if (rc == ERR_END_OF_FILE || rc == ERR_END_OF_LINE)
            return refuse_cut_member(rc, file, in, m, members);
        if (rc != 0)
            return rc;
    }
    return 0;
}

int write_vdata_file(root_handle root, const char *frame, const char *file, int usage, int decimals)
{
    int n = 0;
    name_entry **members = nullptr;
    if (!frame)
        return ERR_BAD_PARAMETERS;
    int rc = get_frame_items(root, frame, &usage, &n, &members);
    if (rc != 0)
        return rc;
    // Its reader takes int, float and string vectors only.
    for (int m = 0; m < n; m++) {
        int type = members[m]->type;
        if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING) {
            note_error_detail(ERR_SAVE_FIELD_TYPE, std::string("Field <") + members[m]->name +
                                                       "> is no int, float or string field");
            return ERR_SAVE_FIELD_TYPE;
        }
    }
    // Names are blank-separated words; a string item ends at a blank or the line end.
    if ((rc = check_saved_texts(members, n, saved_text_rule{" \t\n\r", " \n"})) != 0)
        return rc;
    text_file_writer w;
    if (!w.open(file))
        return ERR_FILE_OPEN;
    std::string &t = w.text();
    t += "ril_vdata\nname: ";
    t += stored_entry_name(frame);
    t += "\nusage: ";
    append_long(t, usage);
    t += "\nnum_of_fields: ";
    append_long(t, n);
    t += '\n';
    for (int m = 0; m < n; m++) {
        const name_entry *member = members[m];
        t += member->name;
        t += ' ';
        append_long(t, member->type);
        t += ' ';
        append_long(t, member->usage);
        t += ' ';
        append_long(t, member->count);
        t += ' ';
        for (int i = 0; i < member->count; i++) {
            if (member->type == TYPE_FLOAT)
                append_file_float(t, static_cast<const float *>(member->data)[i], decimals);
            else
                append_vector_item(t, member->type, member->data, i, 0);
            t += ' ';
            w.spill();
        }
        t += '\n';
    }
    return w.close() ? 0 : ERR_FILE_OPEN;
}

}  // namespace ril
