// The class-data file "ril_cldata": a header up to "class_info", then one
// line per class with its name and record indexes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/datafiles/data_file_state.h"
#include "kernel/datafiles/data_files.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/numbers/numbers.h"
#include "kernel/datafiles/text_file_writer.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Reads and writes class data as text. Reading parses and checks the header, then splits each
// class line in place into a cldata_read, which owns the index vectors meanwhile. Only when every
// line has been read is the frame created and each vector handed over, so a malformed file leaves
// the namespace as it was. Writing checks every class before it opens the file, then emits the
// header and line layout that the reader expects.
constexpr int cldata_file_kind = 5;
// The format holds any number of classes a class data holds (a frame's
// count, 32 bits); a class line takes at least four parts of one character,
// three delimiters and its line end.
constexpr long max_cldata_classes = INT32_MAX;
constexpr long long least_class_line_bytes = 8;

// Has no destructor of its own: the list can move its elements about as it grows without freeing
// an index vector, and cldata_read does the freeing.
struct class_read {
    std::string name;
    int count = 0;
    int32_t *indexes = nullptr;  // owned until inserted
};

// Must not be copied: a copy would hold the same index pointers, and both destructors would free
// them.
struct cldata_read {
    std::string name;
    long classes = 0;
    int delimiter = ' ';
    std::vector<class_read> list;

    // Frees what was not handed over. read_cldata_file clears the pointer and count of each
    // inserted class, so an early return at any point frees just the rest.
    ~cldata_read()
    {
        for (class_read &c : list)
            free_typed_vector(TYPE_INT, c.count, c.indexes);
    }
};

// The code of a line that could not be read, with a detail naming the
// file and where it ends (`where`), or the line that could not be read.
int refuse_cut_cldata(const line_reader &in, const char *file, const std::string &where)
{
    // Other codes go back without a detail. line_number() counts the lines already read, hence the
    // + 1 for the line that failed.
    const int code = read_failure(in);
    if (code == ERR_END_OF_FILE)
        note_error_detail(code, std::string("Cannot read ") + file + ": it ends after line " +
                                    std::to_string(in.line_number()) + ", " + where);
    else if (code == ERR_END_OF_LINE)
        note_error_detail(code, std::string("Cannot read ") + file + ": line " + std::to_string(in.line_number() + 1) +
                                    " cannot be read");
    return code;
}

// The header lines may come in any order and unknown ones are passed over, so the checks on kind,
// contents and class count wait until class_info is reached. A repeated line overrides the earlier
// one.
int read_cldata_header(line_reader &in, const char *file, cldata_read &cl)
{
    long kind = 0, contents = 0;
    char *line;
    for (;;) {
        if (next_header_line(in, &line) != 0)
            return refuse_cut_cldata(in, file, "inside its header (no class_info line)");
        if (starts_with(line, "class_info"))
            break;
        if (starts_with(line, "name:")) {
            cl.name = header_value(line);
        } else if (starts_with(line, "classes:")) {
            if (!read_header_count(line, 1, max_cldata_classes, &cl.classes))
                return refuse_header_line(file, in.line_number(), line, ERR_FIELD_COUNT,
                                          "gives no class count (a whole number from 1 to " +
                                              std::to_string(max_cldata_classes) + ")");
        } else if (starts_with(line, "delimitter:")) {
            if (!read_header_delimiter(line, &cl.delimiter))
                return refuse_header_line(file, in.line_number(), line, ERR_CLDATA_FILE,
                                          "gives no delimiter (a character code from 1 to 255)");
        } else if (starts_with(line, "filetype:")) {
            kind = read_long(header_value(line));
        } else if (starts_with(line, "contents:")) {
            contents = read_long(header_value(line));
        }
    }
    if (kind != cldata_file_kind || contents != USAGE_CLDATA) {
        note_error_detail(ERR_CLDATA_FILE, std::string("Cannot read ") + file + ": its header gives filetype " +
                                               std::to_string(kind) + " and contents " + std::to_string(contents) +
                                               ", and class data are filetype 5, contents 200");
        return ERR_CLDATA_FILE;
    }
    // read_header_count accepts nothing below 1, so a count still at 0 means that no classes: line
    // was seen.
    if (cl.classes <= 0) {
        note_error_detail(ERR_FIELD_COUNT,
                          std::string("Cannot read ") + file + ": its header has no classes: line, which gives the class count");
        return ERR_FIELD_COUNT;
    }
    // Checked before the list of classes is made for the count.
    const long long room = (in.remaining() + 1) / least_class_line_bytes;
    // The + 1 in room allows for a last line without its line end: 31 bytes left give 32 / 8 = 4
    // lines, so a header that claims 5 classes is refused before memory is reserved for them.
    if (cl.classes > room) {
        note_error_detail(ERR_END_OF_FILE, std::string("Cannot read ") + file + ": its header gives " +
                                               std::to_string(cl.classes) + " classes, and the " +
                                               std::to_string(in.remaining()) + " bytes after it hold at most " +
                                               std::to_string(room) + " class lines");
        return ERR_END_OF_FILE;
    }
    return 0;
}

// The next part of a class line: the text up to the delimiter, delimiters
// in a row counting as one. Null when the line has nothing left.
char *next_part(char *&p, char *end, char delimiter)
{
    while (p < end && *p == delimiter)
        p++;
    if (p >= end)
        return nullptr;
    char *start = p;
    // The part is terminated inside the line itself. For the last part stop may equal end, so the
    // byte at line[length] must be writable; p then stays at end and the next call answers null.
    char *stop = find_char_or_end(p, end, delimiter);
    *stop = '\0';
    p = stop < end ? stop + 1 : end;
    return start;
}

// The first two parts must be present but their values are not looked at. With a blank as
// delimiter, "201 1 low 2 4 7 " gives the name low, count 2 and indexes 4 and 7. After a failure c
// may be partly filled; its owner frees it.
int read_class_line(char *line, std::size_t length, char delimiter, class_read &c)
{
    char *p = line;
    char *end = line + length;
    char *part = nullptr;
    for (int skip = 0; skip < 2; skip++)
        if (!next_part(p, end, delimiter))
            return ERR_END_OF_LINE;
    if (!(part = next_part(p, end, delimiter)))
        return ERR_END_OF_LINE;
    c.name = part;
    if (!(part = next_part(p, end, delimiter)))
        return ERR_END_OF_LINE;
    long count = read_long(part);
    msg_printf(" - field <%s> (count: %ld)", shown_name(c.name.c_str()).c_str(), count);
    // Every index takes at least one character and a delimiter of the line.
    if (count < 0 || count > (end - p + 1) / 2 + 1)
        return ERR_END_OF_LINE;
    c.count = static_cast<int>(count);
    if (count == 0)
        return 0;
    void *block = nullptr;
    int rc = alloc_typed_vector(TYPE_INT, c.count, &block);
    if (rc != 0)
        return rc;
    // Stored before the indexes are parsed, so that a line that breaks off midway still has its
    // vector freed by cldata_read.
    c.indexes = static_cast<int32_t *>(block);
    for (int i = 0; i < c.count; i++) {
        if (!(part = next_part(p, end, delimiter)))
            return ERR_END_OF_LINE;
        c.indexes[i] = read_long(part);
    }
    // Surplus parts get a code different from that of a short line, because the caller words its
    // message by the code.
    return next_part(p, end, delimiter) ? ERR_CLDATA_FILE : 0;
}

}  // namespace

int read_cldata_file(root_handle root, const char *file, const char *name)
{
    line_reader in;
    if (!in.open(file))
        return ERR_FILE_READ;
    msg_printf(" Loading cldata '%s':", file);
    cldata_read cl;
    int rc = read_cldata_header(in, file, cl);
    if (rc != 0)
        return rc;
    char *line;
    std::size_t length;
    cl.list.reserve(static_cast<std::size_t>(cl.classes));
    for (long i = 0; i < cl.classes; i++) {
        if (!in.next(&line, &length))
            return refuse_cut_cldata(in, file, "after " + std::to_string(i) + " of the " + std::to_string(cl.classes) +
                                                   " classes its header gives");
        // The writer ends every index with the delimiter: a last line
        // without its line end and without one may have been cut.
        const char delimiter = static_cast<char>(cl.delimiter);
        // Without this test a file cut inside the index 170 could end in "201 1 low 2 4 17" and
        // load with 17. It must come before read_class_line, which overwrites delimiters with
        // terminators.
        if (!in.last_line_ended() && line[length - 1] != delimiter) {
            note_error_detail(ERR_END_OF_FILE, std::string("Cannot read ") + file + ": " +
                                                   cut_last_line_text(in.line_number(), "class", "delimiter", "index"));
            return ERR_END_OF_FILE;
        }
        cl.list.emplace_back();
        rc = read_class_line(line, length, delimiter, cl.list.back());
        if (rc == ERR_END_OF_LINE)
            note_error_detail(rc, std::string("Cannot read ") + file + ": line " + std::to_string(in.line_number()) +
                                      " is no whole class line: two values, the class name, the count of its indexes and as many indexes");
        if (rc == ERR_CLDATA_FILE)
            note_error_detail(rc, std::string("Cannot read ") + file + ": line " + std::to_string(in.line_number()) +
                                      " holds more indexes than the count before them gives");
        if (rc != 0)
            return rc;
    }
    // A given name wins over the one in the header, even when it is empty, and is then refused.
    std::string target = name ? name : cl.name;
    if (target.empty())
        return ERR_BAD_PARAMETERS;
    // Asked before create_cldata, while new frames can still be told from those that already
    // stood; a failed insert removes this entry.
    std::string made = first_new_frame(root, target);
    rc = create_cldata(root, target.c_str());
    if (rc != 0)
        return rc;
    for (class_read &c : cl.list) {
        rc = insert_class(root, target.c_str(), c.name.c_str(), c.count, c.indexes);
        if (rc != 0) {
            remove_entry_with_references(root, made.c_str());
            if (rc != ERR_ENTRY_EXISTS)
                return rc;
            note_error_detail(ERR_DUPLICATE_FIELD, "Two classes make the class " + shown_name(target.c_str()) + "." + shown_name(c.name.c_str()));
            return ERR_DUPLICATE_FIELD;
        }
        // The namespace owns the vector from here on; leaving the pointer set would make the
        // destructor free it a second time.
        c.indexes = nullptr;
        c.count = 0;
    }
    return 0;
}

int write_cldata_file(root_handle root, const char *cldata, const char *file)
{
    int usage = USAGE_CLDATA;
    int n = 0;
    name_entry **classes = nullptr;
    if (!cldata)
        return ERR_BAD_PARAMETERS;
    int rc = get_frame_items(root, cldata, &usage, &n, &classes);
    if (rc == ERR_TYPE_OR_USAGE)
        return ERR_CLDATA_FILE;
    if (rc != 0)
        return refuse_missing_frame(root, cldata, USAGE_CLDATA);
    // The reader accepts no count below 1, so an empty class data could not be loaded again.
    if (n <= 0) {
        note_error_detail(ERR_FIELD_COUNT, shown_name(cldata) + " holds no class: a class-data file holds at least one");
        return ERR_FIELD_COUNT;
    }
    // The type must be settled here, since the loop below reads each class's data as int32_t
    // without a further test.
    for (int c = 0; c < n; c++)
        if (classes[c]->type != TYPE_INT || classes[c]->usage != USAGE_CLASS)
            return ERR_CLDATA_FILE;
    // A class line is split at blanks.
    if ((rc = check_saved_texts(classes, n, saved_text_rule{any_white_space, "", "class"})) != 0)
        return rc;
    text_file_writer w;
    if (!w.open(file))
        return ERR_FILE_OPEN;
    std::string &t = w.text();
    t += "ril_cldata\nname: ";
    t += stored_entry_name(cldata);
    t += "\ndate: ";
    t += asctime_text();
    // These values, and the key spelled "delimitter:", must match what read_cldata_header looks
    // for; 32 is the code of the blank written between the parts.
    t += "\nfiletype: 5\ncontents: 200\ndelimitter: 32\nclasses: ";
    append_long(t, n);
    t += "\nclass_info\n";
    for (int c = 0; c < n; c++) {
        const name_entry *cls = classes[c];
        t += "201 1 ";
        t += cls->name;
        t += ' ';
        append_long(t, cls->count);
        t += ' ';
        const int32_t *indexes = static_cast<const int32_t *>(cls->data);
        for (int i = 0; i < cls->count; i++) {
            append_long(t, indexes[i]);
            // The blank follows the last index too: the reader relies on it to tell a whole last
            // line from a cut one.
            t += ' ';
        }
        t += '\n';
        w.spill();
    }
    return w.close() ? 0 : ERR_FILE_OPEN;
}

}  // namespace ril
