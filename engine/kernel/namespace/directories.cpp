// The directory tree: root, "/sys", path resolution, lookup, working
// directory text, mkdir, rd and renaming.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/name_index.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_internal.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// Keeps a directory tree as doubly linked lists of entries, one list per directory, and resolves
// paths through it. A directory entry's data points to the "." entry heading its own list, that
// "." points back to the directory entry, and ".." points to the head of the parent's list. The
// root's "." points to itself, which is where upward walks stop. The root handle holds the list
// that relative paths start from. Lookups split a path, walk down to a list and then search it for
// the last part, stepping into frames at dots; making, removing and renaming directories build on
// that.
bool is_link(const name_entry *e)
{
    return e->type == TYPE_DIR && e->usage == USAGE_DIR_LINK;
}

bool is_directory(const name_entry *e)
{
    return e->type == TYPE_DIR && e->usage == USAGE_DIR;
}

bool is_root_head(const name_entry *head)
{
    return head && head->data == head;
}

// The list of a list's parent directory, or null at the top.
name_entry *parent_list(name_entry *list)
{
    // The root list has no ".." entry, so the result there is null and climbing loops end.
    name_entry *up = parent_link(list);
    return up ? static_cast<name_entry *>(up->data) : nullptr;
}

// The root's "macros" directory is the home of every macro; it may be
// emptied but not renamed away.
bool is_root_macros(name_entry *e)
{
    // The climb starts from the directory's own list, so only a "macros" directly under the root
    // matches; "/a/macros" is an ordinary directory.
    if (!is_directory(e) || !e->name || strcmp(e->name, "macros") != 0)
        return false;
    return is_root_head(parent_list(static_cast<name_entry *>(e->data)));
}

// A directory is empty when its list holds only its "." and ".." links.
bool directory_is_empty(const name_entry *dir)
{
    // A directory with null data passes as empty here; remove_directory turns such a directory
    // away before this test is reached.
    for (const name_entry *e = static_cast<const name_entry *>(dir->data); e; e = e->next) {
        if (!is_link(e) || !e->name || (strcmp(e->name, ".") != 0 && strcmp(e->name, "..") != 0))
            return false;
    }
    return true;
}

// The "/sys" entry in the root list, or null.
name_entry *sys_entry(name_entry *top)
{
    name_entry *sys = list_find(top, "sys", TYPE_STRUCT);
    return sys && sys->usage == USAGE_SYS ? sys : nullptr;
}

// The root list of the tree a handle works in.
int handle_root(root_handle root, name_entry **top)
{
    // The handle may stand in any directory of the tree, so the root is found by climbing from
    // there.
    if (!root || !*root)
        return ERR_NO_ROOT;
    return find_root(*root, top);
}

}  // namespace

name_entry *parent_link(name_entry *list)
{
    name_entry *dd = list_find(list, "..", TYPE_DIR);
    return dd && dd->usage == USAGE_DIR_LINK ? dd : nullptr;
}

int create_root(name_entry **cell)
{
    if (!cell)
        return ERR_NO_ROOT;
    name_entry *root = nullptr;
    if (new_entry(".", TYPE_DIR, USAGE_DIR_LINK, 1, nullptr, &root) != 0)
        return ERR_NO_MEMORY;
    // Pointing "." at itself is what is_root_head recognises. A new root also gets no "..", so
    // there is nothing above it to climb to.
    root->data = root;
    *cell = root;
    return 0;
}

// Climbs through the ".." links until a list head points to itself. A null list, or a chain that
// ends without such a head, gives ERR_NO_ROOT. root_out may be null when only the check is wanted.
int find_root(name_entry *list, name_entry **root_out)
{
    if (root_out)
        *root_out = nullptr;
    for (name_entry *head = list; head;) {
        if (is_root_head(head)) {
            if (root_out)
                *root_out = head;
            return 0;
        }
        head = parent_list(head);
    }
    return ERR_NO_ROOT;
}

sys_record *find_sys_record(name_entry *list)
{
    name_entry *root = nullptr;
    if (find_root(list, &root) != 0)
        return nullptr;
    name_entry *sys = sys_entry(root);
    return sys ? static_cast<sys_record *>(sys->data) : nullptr;
}

int init_sys_entry(root_handle root)
{
    name_entry *top = nullptr;
    int r = handle_root(root, &top);
    if (r)
        return r;
    sys_record *record = static_cast<sys_record *>(malloc(sizeof(sys_record)));
    if (!record)
        return ERR_NO_MEMORY;
    // The recorded directory starts at the root list. directory_in_use reads this field, so a
    // directory on the way to it cannot be removed.
    record->current = top;
    r = insert_struct(root, "/sys", USAGE_SYS, record, nullptr);
    if (r) {
        // A failed insert leaves the record with this function; after a successful one the entry
        // holds it until delete_sys_entry frees it.
        free(record);
        return r;
    }
    r = make_directory(root, "/macros");
    // An entry already named "macros" counts as success. Any other failure is returned with "/sys"
    // already in place.
    return r == ERR_ENTRY_EXISTS ? 0 : r;
}

int delete_sys_entry(root_handle root)
{
    name_entry *top = nullptr;
    int r = handle_root(root, &top);
    if (r)
        return r;
    name_entry *sys = sys_entry(top);
    if (!sys)
        return ERR_NOT_FOUND;
    // Each unlink shifts the remaining referrers down, so slot 0 is the next one to handle. The
    // break stops a failed unlink from repeating forever.
    while (sys->ref_count > 0)
        if (unlink_entries(sys->referrers[0], sys) != 0)
            break;
    list_unlink(sys);
    // free_entry_record frees the name, the referrer array and the entry but not its data, so the
    // record is freed here.
    free(sys->data);
    free_entry_record(sys);
    return 0;
}

// Walks text one component at a time from the handle's directory, or from the root when it begins
// with "/". Empty text gives the handle's own directory. On failure *list_out stays null.
int resolve_dir(root_handle root, std::string_view text, name_entry **list_out)
{
    *list_out = nullptr;
    if (!root || !*root)
        return ERR_NO_ROOT;
    if (text.size() > static_cast<size_t>(max_path_length))
        return ERR_PATH_TOO_LONG;
    name_entry *list = *root;
    if (!text.empty() && text[0] == '/') {
        int r = find_root(list, &list);
        if (r)
            return r;
    }
    while (!text.empty()) {
        // Skipping whole runs of slashes makes "/a//b/" the same as "/a/b": the doubled slash is
        // passed over and the trailing one ends the loop.
        size_t skip = text.find_first_not_of('/');
        if (skip == std::string_view::npos)
            break;
        text.remove_prefix(skip);
        size_t end = text.find('/');
        std::string_view component = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
        // Apart from the root's, a "." entry's data is the directory entry and not a list head, so
        // it must not be followed like the others.
        if (component == ".")  // stay in this directory
            continue;
        // ".." needs no special case, because it is a directory-type entry whose data is the
        // parent's list. At the root it is not found, so "/.." answers ERR_NO_DIRECTORY.
        name_entry *dir = list_find(list, component, TYPE_DIR);
        if (!dir)
            return ERR_NO_DIRECTORY;
        list = static_cast<name_entry *>(dir->data);
        if (!list)
            return ERR_LINKING;
    }
    *list_out = list;
    return 0;
}

int resolve_directory(root_handle root, const char *dir, name_entry **list_out)
{
    name_entry *ignored = nullptr;
    if (!list_out)
        list_out = &ignored;
    // A null dir is read as empty text and gives the current directory. ERR_NO_DIRECTORY needs at
    // least one component, so dir is not null where the detail below uses it.
    const int r = resolve_dir(root, dir ? std::string_view(dir) : std::string_view(), list_out);
    if (r == ERR_NO_DIRECTORY)
        note_error_detail(r, std::string("No directory named ") + dir);
    return r;
}

int find_in_directory(name_entry *list, std::string_view name, name_entry **out)
{
    *out = nullptr;
    // "." and ".." are complete names although they contain dots, so they are kept from being
    // split into frame and member.
    size_t separator = (name == "." || name == "..") ? std::string_view::npos : frame_separator(name);
    if (separator == std::string_view::npos) {
        *out = list_find(list, name, 0);
        return *out ? 0 : ERR_NOT_FOUND;
    }
    std::string_view frames = name.substr(0, separator);
    std::string_view member = name.substr(separator + 1);
    // The first component may itself begin with "." (".x.y" is member y of ".x").
    size_t cut = frames.find('.', 1);
    name_entry *frame = list_find(list, frames.substr(0, cut), TYPE_FRAME);
    // Steps inward one frame at a time. With the separator at the second dot of "a.b.c", frames is
    // "a.b" and member is "c": "a" comes from the directory list, "b" from inside "a", and "c" is
    // looked up last. A part that is missing or is not a frame ends the walk with null.
    while (frame && cut != std::string_view::npos) {
        frames.remove_prefix(cut + 1);
        cut = frames.find('.');
        name_entry *inner = frame_find(frame, frames.substr(0, cut), 0);
        frame = inner && inner->type == TYPE_FRAME ? inner : nullptr;
    }
    if (!frame)
        return ERR_NOT_FOUND;
    // Reached only when the frame exists, so a name that ends at its separator answers
    // ERR_NOT_FOUND for a missing frame and ERR_BAD_NAME otherwise.
    if (member.empty())
        return ERR_BAD_NAME;
    *out = frame_find(frame, member, 0);
    return *out ? 0 : ERR_NOT_FOUND;
}

int resolve_path(root_handle root, const char *path, name_entry **list, std::string_view &name)
{
    *list = nullptr;
    std::string_view dir;
    int r = split_path(path, dir, name);
    if (r)
        return r;
    return resolve_dir(root, dir, list);
}

namespace {

// The detail of a failed look-up. Its callers answer the look-up's code or
// -104 in its place, so the detail goes with both.
void note_missing_entry(int code, const char *path)
{
    if (!path || !*path)
        note_error_detail(code, "No entry name given", ERR_NOT_FOUND);
    else if (code == ERR_PATH_TOO_LONG)
        note_error_detail(code, std::string("Name too long: ") + path);
    else if (code == ERR_BAD_NAME)
        note_error_detail(code, std::string("Invalid entry name ") + path, ERR_NOT_FOUND);
    else if (code == ERR_NOT_FOUND || code == ERR_NO_DIRECTORY)
        note_error_detail(code, std::string("No entry named ") + path, ERR_NOT_FOUND);
}

}  // namespace

int find_entry(root_handle root, const char *path, name_entry **out)
{
    name_entry *ignored = nullptr;
    if (!out)
        out = &ignored;
    *out = nullptr;
    name_entry *list = nullptr;
    std::string_view name;
    int r = resolve_path(root, path, &list, name);
    if (r == 0)
        r = find_in_directory(list, name, out);
    if (r != 0)
        note_missing_entry(r, path);
    return r;
}

// Every lookup failure counts as free, a missing directory or an overlong path included. A 0
// therefore does not promise that the entry can be created, which is why make_directory resolves
// the path itself first.
int check_name_free(root_handle root, const char *path)
{
    name_entry *e = nullptr;
    name_entry *list = nullptr;
    std::string_view name;
    // A free name is no failure: nothing is noted for it.
    if (resolve_path(root, path, &list, name) != 0 || find_in_directory(list, name, &e) != 0)
        return 0;
    note_error_detail(ERR_ENTRY_EXISTS, std::string("An entry named ") + path + " exists already");
    return ERR_ENTRY_EXISTS;
}

int print_working_directory(name_entry *list, std::string &out)
{
    out.clear();
    std::vector<const char *> names;  // from this directory up
    bool at_root = false;
    for (name_entry *head = list; head;) {
        if (!head->name || strcmp(head->name, ".") != 0 || !head->data)
            return ERR_LINKING;
        if (is_root_head(head)) {
            at_root = true;
            break;
        }
        // The "." entry leads to the directory entry, which carries the name. Names are gathered
        // from the bottom up and written in reverse: for "/a/b" the vector holds "b", "a".
        names.push_back(static_cast<name_entry *>(head->data)->name);
        head = parent_list(head);
    }
    if (at_root)
        out.push_back('/');
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // Right after the leading "/" the text has length 1 and no second slash is added; from
        // "/a" on, each name gets one. The root itself prints as "/".
        if (out.size() > 1)
            out += '/';
        out += *it ? *it : "";
    }
    return 0;
}

int make_directory(root_handle root, const char *path)
{
    // A path whose directory does not resolve names no entry either.
    name_entry *parent = nullptr;
    std::string_view name;
    int r = resolve_path(root, path, &parent, name);
    if (r)
        return r;
    if (check_name_free(root, path) != 0)
        return ERR_ENTRY_EXISTS;
    if (reserved_name(name))
        return ERR_BAD_NAME;

    // new_entry takes a terminated string, which a view into a longer path need not be.
    std::string own(name);
    name_entry *dir = nullptr, *dot = nullptr, *dotdot = nullptr;
    // The chain stops at the first failure and leaves the later pointers null, so the cleanup
    // frees just what was made.
    if (new_entry(own.c_str(), TYPE_DIR, USAGE_DIR, 1, nullptr, &dir) ||
        new_entry(".", TYPE_DIR, USAGE_DIR_LINK, 1, dir, &dot) ||
        new_entry("..", TYPE_DIR, USAGE_DIR_LINK, 1, parent, &dotdot)) {
        for (name_entry *e : {dir, dot, dotdot})
            if (e)
                free_entry_record(e);
        return ERR_NO_MEMORY;
    }
    dot->next = dotdot;
    dotdot->prev = dot;
    // The directory and its "." refer to each other, so this half of the pair is set once both
    // exist. "." has to be the head: the upward walks and remove_directory depend on it.
    dir->data = dot;
    return list_append(parent, dir);
}

// Climbs from list towards the root and compares the directory entry behind each ".". For the list
// of "/a/b" it matches "b" and then "a", so a directory counts as in use when the position is
// anywhere below it.
bool directory_leads_to(name_entry *dir, name_entry *list)
{
    for (name_entry *head = list; head && !is_root_head(head);) {
        if (head->data == dir)
            return true;
        head = parent_list(head);
    }
    return false;
}

bool directory_in_use(root_handle root, name_entry *dir)
{
    // Two positions can hold a directory: the one in the handle and the one in the "/sys" record.
    // Removing either, or a directory above it, would leave a pointer to freed entries.
    if (root && directory_leads_to(dir, *root))
        return true;
    sys_record *sys = root ? find_sys_record(*root) : nullptr;
    return sys && directory_leads_to(dir, sys->current);
}

// Frees an empty directory: its links and its entry in the parent list.
int free_empty_directory(name_entry *dir)
{
    if (!directory_is_empty(dir))
        return ERR_DIRECTORY_NOT_EMPTY;
    name_entry *head = static_cast<name_entry *>(dir->data);
    // The index for this list is dropped while its head still exists; the loop below frees the
    // head first.
    forget_name_index(head);
    while (head) {
        name_entry *next = head->next;
        free_entry_record(head);
        head = next;
    }
    list_unlink(dir);
    free_entry_record(dir);
    return 0;
}

int remove_directory(root_handle root, const char *path)
{
    name_entry *dir = nullptr;
    int r = find_entry(root, path, &dir);
    if (r)
        return r;
    // The "." and ".." entries are links, so a path ending in one of them is refused even when its
    // directory is empty.
    if (is_link(dir))
        return ERR_NOT_ALLOWED;
    if (!is_directory(dir))
        return ERR_NO_DIRECTORY;
    name_entry *head = static_cast<name_entry *>(dir->data);
    if (!head || !head->name || strcmp(head->name, ".") != 0)
        return ERR_LINKING;
    if (directory_in_use(root, dir))
        return ERR_NOT_ALLOWED;
    return free_empty_directory(dir);
}

int rename_entry(root_handle root, const char *old_path, const char *new_name)
{
    std::string_view new_dir, new_entry_name;
    // Splitting here serves only to reject a malformed new name early. The directory part is not
    // used again: a rename changes the name and leaves the entry where it is.
    int r = split_path(new_name, new_dir, new_entry_name);
    if (r)
        return r;
    name_entry *e = nullptr;
    r = find_entry(root, old_path, &e);
    if (r)
        return r == ERR_PATH_TOO_LONG ? r : refuse_missing_frame(root, old_path, 0);
    std::string member;
    r = path_member_name(new_name, member);
    if (r)
        return r;
    if (reserved_name(member))
        return ERR_BAD_NAME;
    // Other code finds "/sys", "/macros" and the two links by their fixed names, so these entries
    // keep them.
    if (is_link(e) || e->usage == USAGE_SYS || is_root_macros(e))
        return ERR_NOT_ALLOWED;
    // The new name must be free wherever the entry can be found by name.
    if (e->prev && list_find(list_head_of(e), member, 0))
        return ERR_ENTRY_EXISTS;
    // An entry in a directory list has a prev, because "." heads the list, while one held only by
    // frames has none and is checked just here. Renaming an entry to its present name finds the
    // entry itself and answers ERR_ENTRY_EXISTS.
    for (int i = 0; i < e->ref_count; i++)
        if (frame_find(e->referrers[i], member, 0))
            return ERR_ENTRY_EXISTS;
    // The copy is made before anything changes, so running out of memory leaves the old name in
    // place.
    char *copy = strdup(member.c_str());
    if (!copy)
        return ERR_NAME_ALLOC;
    char *old = e->name;
    e->name = copy;
    // The index is given the old name as well, so that text is freed only after this call.
    index_entry_renamed(e, old);
    free(old);
    return 0;
}

}  // namespace ril
