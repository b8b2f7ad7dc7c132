// The vector-data file "ril_vdata": a frame of members of any length, one
// member per line as name, type, usage, item count and the items.
#include <cstring>
#include <string>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/datafiles/record_numbers.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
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
        after_blank_ = pos_ < length_;
        if (pos_ < length_)
            pos_++;  // the white space after the word
        line_[start + *length] = '\0';
        return true;
    }

    // The next word of the current line, as word() reads it; false, the
    // line left as it is, when nothing but white space is left in it.
    bool word_in_line(char **text, std::size_t *length)
    {
        if (line_rest_blank())
            return false;
        return word(text, length);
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
        after_blank_ = pos_ < length_;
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

    // Whether nothing but white space is left in the current line.
    bool line_rest_blank() const
    {
        for (std::size_t i = pos_; i < length_; i++)
            if (!is_c_space(line_[i]))
                return false;
        return true;
    }

    // Whether the last word or item ran to the end of a last line without a
    // line end: the file may have been cut inside it.
    bool line_cut() const { return line_ && !in_.last_line_ended() && !after_blank_; }

    // Whether the current line is the file's last and has no line end.
    bool in_unended_line() const { return line_ && !in_.last_line_ended(); }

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
    bool after_blank_ = true;  // the last word or item ended before the line's end
};

// The file and the line a detail names.
struct vdata_place {
    const char *file;
    const line_reader &in;
};

// `code` with a detail naming the file and what is wrong where.
int refuse_vdata(int code, const vdata_place &at, const std::string &what)
{
    note_error_detail(code, std::string("Cannot read ") + at.file + ": " + what);
    return code;
}

std::string line_text(const vdata_place &at) { return "line " + std::to_string(at.in.line_number()); }

// One of the header lines after the first: "key", a blank, white space and
// a value. 0, or the refusal of a header that ends or lacks the key.
int read_key_line(line_reader &in, const vdata_place &at, const char *key, std::string &value)
{
    char *line;
    std::size_t length;
    if (!in.next(&line, &length)) {
        const int code = read_failure(in);
        if (code == ERR_NO_MEMORY)
            return code;
        return refuse_vdata(code, at,
                            "it ends after line " + std::to_string(in.line_number()) + ", inside its header (no " +
                                key + " line)");
    }
    cut_header_line(line);
    const char *blank = starts_with(line, key) ? std::strchr(line, ' ') : nullptr;
    while (blank && is_c_space(*blank))
        blank++;
    if (!blank || !*blank)
        return refuse_vdata(ERR_DATA_FILE, at,
                            line_text(at) + ", \"" + shown_value_text(line, std::strlen(line)) + "\", should give " +
                                key + " and a value");
    value = blank;
    return 0;
}

// A whole number from the start of a header value: false when it starts
// with none.
bool read_header_number(const std::string &value, long *number)
{
    const char *end = value.c_str();
    *number = read_long(value.c_str(), &end);
    return end != value.c_str();
}

// A number word as scanf "%ld" reads it, the member's `what`: 0, or the
// refusal of a member line that ends early or holds no number there.
int read_count_word(word_scanner &words, const vdata_place &at, long m, const char *what, long *value)
{
    char *text;
    std::size_t n;
    if (!words.word(&text, &n))
        return words.failure();
    const char *end = text;
    *value = read_long(text, &end);
    if (end != text && static_cast<std::size_t>(end - text) == n)
        return 0;
    return refuse_vdata(ERR_DATA_FILE, at,
                        line_text(at) + " holds " + shown_value_text(text, n) + " as the " + what + " of member " +
                            std::to_string(m + 1) + ", which is no whole number");
}

// The items of one member, all on its line; at names the file and the
// member for the lines that name a value no number of its type. A line
// that ends before them answers ERR_END_OF_LINE with *read the items it
// holds (ERR_END_OF_FILE when the file may have been cut there).
int read_items(word_scanner &words, int type, int count, void *items, value_place at, int *read)
{
    char *text;
    std::size_t n;
    bool warned = false;
    for (int i = 0; i < count; i++) {
        *read = i;
        const bool got = type == TYPE_STRING ? words.item(&text, &n) : words.word_in_line(&text, &n);
        if (!got)
            return words.in_unended_line() ? ERR_END_OF_FILE : ERR_END_OF_LINE;
        if (type == TYPE_STRING) {
            char *copy = copy_text(text, n);
            if (!copy)
                return ERR_NO_MEMORY;
            static_cast<char **>(items)[i] = copy;
            continue;
        }
        at.item = i;
        const int rc = type == TYPE_INT
                           ? read_int_value(text, n, at, ERR_DATA_FILE, &static_cast<int32_t *>(items)[i])
                           : read_float_value(text, n, at, ERR_DATA_FILE, &warned, &static_cast<float *>(items)[i]);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// -300 or -301 for member m (from 0) that the file ends inside, or whose
// line ends before its items, with a detail naming the file and the line.
int refuse_cut_member(int code, const vdata_place &at, long m, long members)
{
    const std::string member = "member " + std::to_string(m + 1) + " of its " + std::to_string(members);
    const std::string line = std::to_string(at.in.line_number());
    return refuse_vdata(code, at,
                        code == ERR_END_OF_FILE ? "it ends after line " + line + ", inside " + member
                                                : "line " + line + " ends inside " + member + ", before all its items");
}

// One member line (member m, from 0): read, checked and inserted into the
// frame. Its items end the line; the file ends inside it when its last
// line lacks a line end and its last item the blank the writer puts after
// every item.
int read_member(root_handle root, const vdata_place &at, const std::string &frame, word_scanner &words, long m,
                long members)
{
    const auto cut = [&](int code) {
        return code == ERR_END_OF_FILE || code == ERR_END_OF_LINE ? refuse_cut_member(code, at, m, members) : code;
    };
    char *text;
    std::size_t n;
    if (!words.word(&text, &n))
        return cut(words.failure());
    std::string name(text, n);
    long type = 0, usage = 0, count = 0;
    int code = 0;
    if ((code = read_count_word(words, at, m, "type", &type)) != 0 ||
        (code = read_count_word(words, at, m, "usage", &usage)) != 0 ||
        (code = read_count_word(words, at, m, "item count", &count)) != 0)
        return cut(code);
    if (!file_field_allowed(type, usage) || count < 0)
        return refuse_vdata(ERR_DATA_FILE, at,
                            line_text(at) + " gives member <" + shown_name(name.c_str()) +
                                "> type " + std::to_string(type) + ", usage " + std::to_string(usage) + " and " +
                                std::to_string(count) +
                                " items, which vector data do not hold (types 1 int, 2 float, 3 string; usage 201 on ints alone; 0 items or more)");
    // Every item takes at least one character of the file.
    if (count > words.remaining())
        return cut(ERR_END_OF_FILE);
    void *items = nullptr;
    if (count > 0) {
        int rc = alloc_typed_vector(static_cast<int>(type), static_cast<int>(count), &items);
        if (rc != 0)
            return rc;
    }
    int read = 0;
    int rc = read_items(words, static_cast<int>(type), static_cast<int>(count), items,
                        value_place{at.file, name.c_str()}, &read);
    if (rc == ERR_END_OF_LINE)
        rc = refuse_vdata(rc, at,
                          line_text(at) + " ends after " + std::to_string(read) + " of the " + std::to_string(count) +
                              " items of member <" + shown_name(name.c_str()) + ">: a value is missing");
    else
        rc = cut(rc);
    if (rc == 0 && !words.line_rest_blank())
        rc = refuse_vdata(ERR_DATA_FILE, at,
                          line_text(at) + " holds more than the " + std::to_string(count) + " items member <" +
                              shown_name(name.c_str()) + "> gives");
    if (rc == 0 && words.line_cut())
        rc = refuse_vdata(ERR_END_OF_FILE, at, cut_last_line_text(at.in.line_number(), "member", "blank", "item"));
    if (rc == 0)
        rc = insert_field(root, frame.c_str(), name.c_str(), static_cast<int>(type),
                          static_cast<int>(usage), static_cast<int>(count), items);
    if (rc != 0)
        free_typed_vector(static_cast<int>(type), static_cast<int>(count), items);
    return rc;
}

// Reads the members into the frame, which the caller made.
int read_members(root_handle root, const vdata_place &at, const std::string &frame, word_scanner &words, long members)
{
    for (long m = 0; m < members; m++) {
        const int rc = read_member(root, at, frame, words, m, members);
        if (rc != 0)
            return rc;
    }
    return 0;
}

}  // namespace

int read_vdata_file(root_handle root, const char *file, const char *name)
{
    line_reader in;
    if (!in.open(file))
        return ERR_FILE_READ;
    const vdata_place at{file, in};
    char *line;
    std::size_t length;
    if (!in.next(&line, &length))
        return read_failure(in);
    cut_header_line(line);
    if (std::strcmp(line, "ril_vdata") != 0)
        return refuse_vdata(ERR_DATA_FILE, at, "line 1 is not ril_vdata alone, as vector data begin");
    std::string file_name, usage_text, count_text;
    int rc = 0;
    if ((rc = read_key_line(in, at, "name:", file_name)) != 0 || (rc = read_key_line(in, at, "usage:", usage_text)) != 0 ||
        (rc = read_key_line(in, at, "num_of_fields:", count_text)) != 0)
        return rc;
    long usage = 0, members = 0;
    if (!read_header_number(usage_text, &usage) || !file_frame_usage_allowed(usage))
        return refuse_vdata(ERR_DATA_FILE, at,
                            "line 3 gives usage " + shown_value_text(usage_text.data(), usage_text.size()) +
                                ", which vector data do not have (0, 99, 100 or 200)");
    if (!read_header_number(count_text, &members) || members < 0)
        return refuse_vdata(ERR_DATA_FILE, at,
                            "line 4 gives " + shown_value_text(count_text.data(), count_text.size()) +
                                " members, which is no whole number of 0 or more");
    std::string frame = name ? name : file_name;
    if (frame.empty())
        return ERR_BAD_PARAMETERS;
    const std::string made = first_new_frame(root, frame);
    rc = create_frame_path(root, frame.c_str(), static_cast<int>(usage));
    if (rc != 0)
        return rc;
    word_scanner words(in);
    rc = read_members(root, at, frame, words, members);
    if (rc != 0)
        remove_entry_with_references(root, made.c_str());
    return rc;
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
            note_error_detail(ERR_SAVE_FIELD_TYPE, "Field <" + shown_name(members[m]->name) +
                                                       "> is no int, float or string field");
            return ERR_SAVE_FIELD_TYPE;
        }
    }
    // Names are words between white space; a string item ends at a blank or
    // the line end.
    if ((rc = check_saved_texts(members, n, saved_text_rule{any_white_space, " \n"})) != 0)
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
