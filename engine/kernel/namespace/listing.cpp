// "ls": listings of a directory in groups, each group one string vector of
// lines, optionally recursive and optionally turned into a string field.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_words.h"
#include "kernel/numbers/numbers.h"
#include "kernel/interpreter/command_words.h"
#include "kernel/interpreter/ret_buffer.h"
#include "kernel/interpreter/tokens.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/numbers/value_text.h"

namespace ril {
namespace {

// The switches of one "ls" run.
struct listing_options {
    bool all = true;        // every entry (unless a selecting option is given)
    bool data = false;      // data frames
    bool cldata = false;    // class data
    bool structs = false;   // structures ...
    int struct_usage = 0;   // ... of this usage (0 any)
    bool frames = false;    // frames ...
    std::string frame = "*";  // ... this one, or every frame for "*"
    bool subdirs = false;
    bool recurse = false;
    bool type_column = false;
    bool usage_column = false;
    bool absolute = false;
    bool member_name = false;
    bool size_column = false;
    // Null sends the listing to the reply buffer; otherwise this is the name of the string field
    // that takes it. It points at the token's text and owns nothing.
    const char *fout = nullptr;
};

// One item of the reply: a single line, or a group of lines.
struct listing_item {
    // Tells which member counts: lines when true, text when false.
    bool group;
    std::string text;
    std::vector<std::string> lines;
};

using listing = std::vector<listing_item>;

// ls reads its own line: the directory may stand anywhere among the
// options, and -stn and -fr take their value only when one follows.
int read_listing_options(listing_options &o, const char **directory)
{
    *directory = nullptr;
    for (const char *t = next_token(); t; t = next_token()) {
        // A selecting option turns the listing of all entries off.
        if (!std::strcmp(t, "-d") || !std::strcmp(t, "-c") || !std::strcmp(t, "-st") ||
            !std::strcmp(t, "-stn") || !std::strcmp(t, "-fr") || !std::strcmp(t, "-sd"))
            o.all = false;
        if (!std::strcmp(t, "-d")) {
            o.data = true;
        } else if (!std::strcmp(t, "-c")) {
            o.cldata = true;
        } else if (!std::strcmp(t, "-st")) {
            o.structs = true;
            // Resets a usage set by an earlier -stn, so with both options the later one decides.
            o.struct_usage = 0;
        } else if (!std::strcmp(t, "-stn")) {
            // Whatever token comes next is consumed as the usage, even one that starts with "-".
            // When -stn ends the line, the usage becomes 0, which list_directory takes as any
            // usage.
            const char *usage = next_token();
            o.structs = true;
            o.struct_usage = usage ? read_long(usage) : 0;
        } else if (!std::strcmp(t, "-fr")) {
            const char *name = next_token();
            o.frames = true;
            o.frame = name ? name : "*";
        } else if (!std::strcmp(t, "-sd")) {
            o.subdirs = true;
        } else if (!std::strcmp(t, "-r")) {
            o.recurse = true;
        } else if (!std::strcmp(t, "-t")) {
            o.type_column = true;
        } else if (!std::strcmp(t, "-u")) {
            o.usage_column = true;
        } else if (!std::strcmp(t, "-p")) {
            o.absolute = true;
        } else if (!std::strcmp(t, "-l")) {
            o.type_column = o.usage_column = o.absolute = o.size_column = true;
        } else if (!std::strcmp(t, "-f")) {
            o.member_name = true;
        } else if (!std::strcmp(t, "-sz")) {
            o.size_column = true;
        } else if (!std::strcmp(t, "-fout")) {
            // Unlike -stn and -fr, this option has no default, so a missing value ends the
            // command.
            if (!(o.fout = next_token()))
                return refuse_option_without_value(ERR_BAD_PARAMETERS, "ls", "-fout");
        } else if (*directory || looks_like_option(t)) {
            // Reached only when no option above matched. An unknown option is refused here, and so
            // is a second directory, because the first one has already filled *directory.
            return refuse_option_token(ERR_BAD_PARAMETERS, "ls", t);
        } else {
            *directory = t;
        }
    }
    return 0;
}

// A number left-aligned in three columns and two blanks ("%-3d  ").
void append_code_column(std::string &line, int code)
{
    // Code 7 becomes "7" with two blanks of padding and two of spacing, five characters in total.
    // A code longer than three digits is written whole and widens the column.
    std::string text = std::to_string(code);
    line += text;
    if (text.size() < 3)
        line.append(3 - text.size(), ' ');
    line += "  ";
}

void append_type_column(std::string &line, int type)
{
    // Indexed directly by the type code (5 gives "st", 6 gives "dir"), so the order of the names
    // must follow the codes. Each label is padded to five characters to match append_code_column.
    static const char *const names[] = {nullptr, "int  ", "flt  ", "str  ",
                                        "fr   ", "st   ", "dir  "};
    if (type >= TYPE_INT && type <= TYPE_DIR)
        line += names[type];
    else
        append_code_column(line, type);
}

void append_usage_column(std::string &line, int usage)
{
    // The labels are five characters wide like the type column. Directories and directory links
    // share one label, so this column does not tell them apart.
    switch (usage) {
    case USAGE_ANY:
        line += "any  ";
        break;
    case USAGE_DIR:
    case USAGE_DIR_LINK:
        line += "dir  ";
        break;
    case USAGE_DATA:
        line += "d    ";
        break;
    case USAGE_FIELD:
        line += "f    ";
        break;
    case USAGE_CLDATA:
        line += "c    ";
        break;
    case USAGE_CLASS:
        line += "cl   ";
        break;
    case USAGE_SOM:
        line += "som  ";
        break;
    default:
        append_code_column(line, usage);
    }
}

// Right-aligns text in width columns.
void append_right(std::string &line, const std::string &text, std::size_t width)
{
    // The test also guards the subtraction, which is unsigned and would wrap for a longer text.
    // Such a text is appended uncut and pushes the rest of the line to the right.
    if (text.size() < width)
        line.append(width - text.size(), ' ');
    line += text;
}

std::string kilobytes(double bytes)
{
    // The division uses 1024, so 1536 bytes are formatted from the value 1.5.
    std::string text;
    append_fixed(text, bytes / 1024.0, 1);
    return text;
}

double frame_bytes(const name_entry *frame)
{
    // Sums the direct int, float and string members. A nested frame or a structure adds nothing,
    // so the total can be less than what the frame reaches.
    double bytes = 0;
    name_entry *const *members = static_cast<name_entry *const *>(frame->data);
    for (int i = 0; i < frame->count; i++)
        if (is_int_float_or_string(members[i]->type))
            bytes += vector_bytes(members[i]->type, members[i]->count, members[i]->data);
    return bytes;
}

// The 27-character size column.
void append_size_column(std::string &line, const name_entry *e)
{
    bool table = e->type == TYPE_FRAME && (e->usage == USAGE_DATA || e->usage == USAGE_CLDATA);
    // The empty case has to come first: the data frame branch below reads member 0, which an empty
    // frame does not have.
    if (table && e->count == 0) {
        line += "Empty                      ";
    } else if (table && e->usage == USAGE_DATA) {
        // The row figure is the first member's count; the other members are not compared with it.
        // The parts add up to the column width: 5 + 2 + 7 + 2 + 8 + 3 = 27.
        const name_entry *first = static_cast<name_entry *const *>(e->data)[0];
        append_right(line, std::to_string(e->count), 5);
        line += "f ";
        append_right(line, std::to_string(first->count), 7);
        line += "r ";
        append_right(line, kilobytes(frame_bytes(e)), 8);
        line += "kB ";
    } else if (table) {
        // Class data shows no row count; blanks fill that place so that the kilobytes line up with
        // those of data frames.
        append_right(line, std::to_string(e->count), 5);
        line += "c          ";
        append_right(line, kilobytes(frame_bytes(e)), 8);
        line += "kB ";
    } else if (is_int_float_or_string(e->type) && (e->usage == USAGE_FIELD || e->usage == USAGE_CLASS)) {
        // Blanks replace the member count, so the item count stands under the rows of data frames:
        // 7 + 7 + 2 + 8 + 3 = 27.
        line += "       ";
        append_right(line, std::to_string(e->count), 7);
        line += "i ";
        append_right(line, kilobytes(vector_bytes(e->type, e->count, e->data)), 8);
        line += "kB ";
    } else {
        line.append(27, ' ');
    }
}

// The shown name: its text after the last "." with -f ("." and ".." as they are).
std::string member_part(const std::string &name)
{
    if (name == "." || name == "..")
        return name;
    // "fr.sub.x" gives "x". A name whose last dot is its first character, such as ".x", is kept
    // whole.
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(dot + 1);
}

// Where a listing runs: the directory's list head and its absolute path.
struct listed_directory {
    name_entry *head;
    std::string path;
};

std::string entry_line(const name_entry *e, const std::string &listed, const listed_directory &dir,
                       const listing_options &o)
{
    std::string line;
    // The leading blank depends on the type, usage and path columns only; a line with just the
    // size column starts without it.
    if (o.type_column || o.usage_column || o.absolute)
        line += ' ';
    if (o.type_column)
        append_type_column(line, e->type);
    if (o.usage_column)
        append_usage_column(line, e->usage);
    if (o.size_column)
        append_size_column(line, e);
    // The full path takes precedence over -f when both are given. The root path already ends in
    // "/", so adding another would give "//a" instead of "/a".
    if (o.absolute) {
        line += dir.path;
        if (dir.path != "/")
            line += '/';
        line += listed;
    } else if (o.member_name) {
        line += member_part(listed);
    } else {
        // The listed name can carry directories when it was built from the -fr value: "/a/fr.x" is
        // shown as "fr.x".
        std::size_t slash = listed.rfind('/');
        line += slash == std::string::npos ? listed : listed.substr(slash + 1);
    }
    return line;
}

// Lines of every member of a frame, and of their members in turn; a frame
// met a second time is not listed again.
void member_lines(const name_entry *frame, const std::string &listed, const listed_directory &dir,
                  const listing_options &o, bool recurse, std::set<const name_entry *> &seen,
                  std::vector<std::string> &lines)
{
    name_entry *const *members = static_cast<name_entry *const *>(frame->data);
    for (int i = 0; i < frame->count; i++) {
        const name_entry *m = members[i];
        std::string name = listed + "." + m->name;
        // The line is added before descending, so a nested frame stands directly above its own
        // members.
        lines.push_back(entry_line(m, name, dir, o));
        // A frame already in seen still gets its line but is not expanded. This also ends the
        // recursion should frames hold each other in a circle.
        if (recurse && m->type == TYPE_FRAME && seen.insert(m).second)
            member_lines(m, name, dir, o, recurse, seen, lines);
    }
}

// One group: the lines of the entries that pass the filter.
template <class Filter>
void add_group(listing &out, const listed_directory &dir, const listing_options &o, Filter pass)
{
    // The group is added even when no entry passes, so a selecting option without matches still
    // yields an empty group in its place.
    listing_item item{true, {}, {}};
    for (const name_entry *e = dir.head; e; e = e->next)
        if (pass(e))
            item.lines.push_back(entry_line(e, e->name, dir, o));
    out.push_back(std::move(item));
}

int add_frame_groups(listing &out, const listed_directory &dir, const listing_options &o, int depth)
{
    if (o.frame != "*") {
        // The address of this local list head serves as the root handle, so a relative frame name
        // is looked up from the listed directory and the caller's current directory stays as it
        // is.
        name_entry *cell = dir.head;
        int usage = 0, count = 0;
        name_entry **members = nullptr;
        int rc = get_frame_items(&cell, o.frame.c_str(), &usage, &count, &members);
        listing_item item{true, {}, {}};
        // Only the starting directory must have the named frame. Below it, with -r, a failed
        // lookup gives an empty group and the listing goes on.
        if (rc == 0) {
            for (int i = 0; i < count; i++)
                item.lines.push_back(
                    entry_line(members[i], o.frame + "." + members[i]->name, dir, o));
        } else if (depth == 0) {
            return rc;
        }
        out.push_back(std::move(item));
        return 0;
    }
    // One set serves the whole directory. A frame already shown inside an earlier frame gets no
    // heading of its own; one that had its heading first appears later as a plain member line,
    // without its members.
    std::set<const name_entry *> seen;
    for (const name_entry *e = dir.head; e; e = e->next) {
        if (e->type != TYPE_FRAME || !seen.insert(e).second)
            continue;
        out.push_back({false, entry_line(e, e->name, dir, o), {}});
        listing_item item{true, {}, {}};
        member_lines(e, e->name, dir, o, true, seen, item.lines);
        out.push_back(std::move(item));
    }
    return 0;
}

// Directory links fail this test, which keeps the recursion of list_directory from following them.
bool is_subdirectory(const name_entry *e) { return e->type == TYPE_DIR && e->usage == USAGE_DIR; }

int list_directory(const listed_directory &dir, const listing_options &o, int depth, listing &out)
{
    // The groups come out in this fixed order, whatever the order of the options on the command
    // line.
    if (o.all)
        add_group(out, dir, o, [](const name_entry *) { return true; });
    if (o.data)
        add_group(out, dir, o, [](const name_entry *e) { return e->usage == USAGE_DATA; });
    if (o.cldata)
        add_group(out, dir, o, [](const name_entry *e) { return e->usage == USAGE_CLDATA; });
    if (o.structs)
        add_group(out, dir, o, [&o](const name_entry *e) {
            return e->type == TYPE_STRUCT && (o.struct_usage == 0 || e->usage == o.struct_usage);
        });
    if (o.frames) {
        int rc = add_frame_groups(out, dir, o, depth);
        if (rc != 0)
            return rc;
    }
    if (o.subdirs)
        add_group(out, dir, o, is_subdirectory);
    if (!o.recurse)
        return 0;
    // Headings use their own options, so the user's columns do not appear in them. For "a" below
    // the root, entry_line returns " /a" and the heading reads "Directory: /a".
    listing_options path_only;
    path_only.absolute = true;
    for (const name_entry *e = dir.head; e; e = e->next) {
        if (!is_subdirectory(e))
            continue;
        out.push_back({false, "Directory:" + entry_line(e, e->name, dir, path_only), {}});
        // A directory entry's data is the head of its own list, from which the path is then worked
        // out afresh.
        listed_directory sub{static_cast<name_entry *>(e->data), {}};
        int rc = print_working_directory(sub.head, sub.path);
        if (rc == 0)
            rc = list_directory(sub, o, depth + 1, out);
        if (rc != 0)
            return rc;
    }
    return 0;
}

int put_listing(const listing &items, ret_buffer **reply)
{
    for (const listing_item &item : items) {
        int rc;
        if (item.group) {
            std::vector<const char *> texts;
            // These pointers borrow the text of item.lines, which must stay unchanged until the
            // put call returns.
            texts.reserve(item.lines.size());
            for (const std::string &line : item.lines)
                texts.push_back(line.c_str());
            rc = ret_buffer_put_strings(reply, texts.data(), static_cast<int32_t>(texts.size()));
        } else {
            rc = ret_buffer_put_string(reply, item.text.c_str());
        }
        if (rc != 0)
            return rc;
    }
    return 0;
}

// The listing as the lines of a new string field; nothing for no lines.
int put_listing_field(root_handle root, const listing &items, const char *field)
{
    // Groups are flattened here: their borders disappear, and an empty group leaves no trace.
    std::vector<std::string> lines;
    for (const listing_item &item : items) {
        if (item.group)
            lines.insert(lines.end(), item.lines.begin(), item.lines.end());
        else
            lines.push_back(item.text);
    }
    return insert_string_field(root, field, lines);
}

}  // namespace

int cmd_ls(const module_call &call, const command_args &)
{
    root_handle root = call.root;
    listing_options o;
    const char *directory = nullptr;
    int rc = read_listing_options(o, &directory);
    if (rc != 0)
        return rc;
    // Without a directory argument the listing starts at the list the root handle points to.
    listed_directory dir{*root, {}};
    if (directory) {
        std::string text = directory;
        // "a/b//" becomes "a/b", while the size test keeps the last character, so "/" and "///"
        // both end as "/".
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        rc = resolve_directory(root, text.c_str(), &dir.head);
        if (rc != 0)
            return rc;
    }
    rc = print_working_directory(dir.head, dir.path);
    if (rc != 0)
        return rc;
    // The whole listing is collected before anything is written, so an error while listing leaves
    // no partial reply or field.
    listing items;
    rc = list_directory(dir, o, 0, items);
    if (rc != 0)
        return rc;
    if (o.fout) {
        std::string field = o.fout;
        return put_listing_field(root, items, field.c_str());
    }
    return put_listing(items, call.reply);
}

}  // namespace ril
