// Entries: creation and placement, directory list links and frame links.
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "kernel/namespace/frames.h"
#include "kernel/namespace/name_index.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_internal.h"
#include "kernel/platform/block_size.h"
#include "kernel/platform/error_detail.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// Makes room for one more pointer in a member or referrer array, keeping
// spare capacity so that n appends cost O(n) in all.
bool reserve_slot(name_entry ***array, int count)
{
    size_t needed = (static_cast<size_t>(count) + 1) * sizeof(name_entry *);
    // No capacity is stored with the array; the size of the allocated block is asked for instead.
    if (*array && block_capacity(*array) >= needed)
        return true;
    // An empty array starts with 4 slots and a full one doubles, so 4 pointers grow to 8 slots. If
    // realloc fails, the old array is untouched and still in use.
    size_t slots = count < 4 ? 4 : static_cast<size_t>(count) * 2;
    void *grown = realloc(*array, slots * sizeof(name_entry *));
    if (!grown)
        return false;
    *array = static_cast<name_entry **>(grown);
    return true;
}

// Removes slot i, keeping the order of the rest; the array is freed when it
// empties and given back when mostly unused.
void remove_slot(name_entry ***array, int *count, int i)
{
    name_entry **a = *array;
    // Removing slot 1 of 5 moves the last 3 pointers down by one.
    memmove(a + i, a + i + 1, (static_cast<size_t>(*count) - i - 1) * sizeof(name_entry *));
    (*count)--;
    if (*count == 0) {
        free(a);
        *array = nullptr;
        return;
    }
    size_t used = static_cast<size_t>(*count) * sizeof(name_entry *);
    // With 8-byte pointers, a 512-byte block is kept at 16 entries (128 bytes, exactly a quarter)
    // and cut to 240 bytes at 15. Leaving room for twice the entries keeps the next append from
    // growing it again.
    if (block_capacity(a) > 256 && used * 4 < block_capacity(a)) {
        void *smaller = realloc(a, used * 2);
        if (smaller)
            *array = static_cast<name_entry **>(smaller);
    }
}

int slot_of(name_entry *const *array, int count, const name_entry *wanted)
{
    // An emptied array is null, so null is searched as having no slots.
    for (int i = 0; array && i < count; i++)
        if (array[i] == wanted)
            return i;
    return -1;
}

// Creates the entry at path and places it in its directory list or frame.
int place_entry(root_handle root, const char *path, int type, int usage, int count, void *data,
                name_entry **made)
{
    if (made)
        *made = nullptr;
    name_entry *list = nullptr;
    std::string_view name;
    int r = resolve_path(root, path, &list, name);
    if (r == ERR_NO_DIRECTORY)
        note_error_detail(r, std::string("No directory to hold ") + path);
    if (r)
        return r;
    name_entry *existing = nullptr;
    // Uses the plain lookup because a miss is the normal case here and find_entry would note it as
    // an error.
    if (find_in_directory(list, name, &existing) == 0) {
        note_error_detail(ERR_ENTRY_EXISTS, std::string("An entry named ") + path + " exists already");
        return ERR_ENTRY_EXISTS;
    }
    size_t separator = frame_separator(name);
    // Only the part after the separator is stored as the name; for "a.b" the entry is called "b"
    // and its place in "a" comes from the link.
    std::string member(separator == std::string_view::npos ? name : name.substr(separator + 1));
    if (reserved_name(member))
        return ERR_BAD_NAME;

    name_entry *e = nullptr;
    r = new_entry(member.c_str(), type, usage, count, data, &e);
    if (r)
        return r;
    if (separator != std::string_view::npos) {
        name_entry *frame = nullptr;
        r = find_in_directory(list, name.substr(0, separator), &frame);
        // The frame must exist already, as it is not created here. Every failure from this point
        // frees the new entry below but not its data, which stays with the caller.
        if (r == 0 && frame->type != TYPE_FRAME)
            r = ERR_PARENT_NOT_FRAME;
        if (r == 0)
            r = link_entries(frame, e);
    } else {
        r = list_append(list, e);
    }
    if (r) {
        free_entry_record(e);
        return r;
    }
    if (made)
        *made = e;
    return 0;
}

}  // namespace

void free_entry_record(name_entry *entry)
{
    // The index is told first, while the name can still be read. The entry's data is not freed
    // here, and the entry must already be out of its list and frames.
    index_entry_freed(entry);
    free(entry->name);
    free(entry->referrers);
    free(entry);
}

int new_entry(const char *name, int type, int usage, int count, void *data, name_entry **out)
{
    *out = nullptr;
    // Zeroed memory gives the entry null links, no referrers and no delete function. data is
    // stored as the pointer itself, not copied.
    name_entry *e = static_cast<name_entry *>(calloc(1, sizeof(name_entry)));
    if (!e)
        return ERR_ENTRY_ALLOC;
    e->name = strdup(name ? name : "");
    if (!e->name) {
        free(e);
        return ERR_NAME_ALLOC;
    }
    e->type = type;
    e->usage = usage;
    e->count = count;
    e->data = data;
    *out = e;
    return 0;
}

int insert_entry(root_handle root, const char *path, int type, int usage, int count, void *data,
                 name_entry **made)
{
    // On failure the data is still the caller's and stays registered in the scratch list.
    int r = place_entry(root, path, type, usage, count, data, made);
    if (r)
        return r;
    // From here on the entry owns its data.
    release_scratch_vector(type, count, data);
    return 0;
}

void release_scratch_vector(int type, int count, void *data)
{
    scratch_release(&command_scratch, data);
    // A string vector is an array of separately allocated strings, so each one is released as well
    // as the array. Null strings are skipped.
    if (type == TYPE_STRING && data) {
        char **strings = static_cast<char **>(data);
        for (int i = 0; i < count; i++)
            if (strings[i])
                scratch_release(&command_scratch, strings[i]);
    }
}

int insert_struct(root_handle root, const char *path, int usage, void *record,
                  int (*delete_fn)(void *), name_entry **made)
{
    name_entry *e = nullptr;
    // Unlike insert_entry, this does not touch the scratch list. On failure the record stays with
    // the caller, as init_sys_entry relies on.
    int r = place_entry(root, path, TYPE_STRUCT, usage, 1, record, &e);
    if (r)
        return r;
    e->delete_fn = delete_fn;
    if (made)
        *made = e;
    return 0;
}

int list_append(name_entry *list, name_entry *entry)
{
    if (!list)
        return ERR_EMPTY_LIST;
    name_entry *last = list_last(list);
    last->next = entry;
    entry->prev = last;
    entry->next = nullptr;
    index_list_appended(list, entry);
    return 0;
}

void list_unlink(name_entry *entry)
{
    // An entry without a prev is either the head of a list or in no list at all, and both are left
    // alone.
    if (!entry || !entry->prev)
        return;
    index_list_unlinking(entry);
    entry->prev->next = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    // Clearing prev makes a second call harmless and marks the entry as outside any directory
    // list, which rename_entry tests.
    entry->prev = entry->next = nullptr;
}

int link_entries(name_entry *frame, name_entry *member)
{
    if (!frame || !member)
        return ERR_POINTER_LIST;
    name_entry **members = static_cast<name_entry **>(frame->data);
    int count = members ? frame->count : 0;
    // Room is made in both arrays before either gets its pointer, so a failure cannot leave a link
    // known to one side only. Duplicates are not tested here; link_into_frame does that first.
    if (!reserve_slot(&members, count))
        return ERR_POINTER_LIST;
    void *old_data = frame->data;
    int old_count = frame->count;
    frame->data = members;  // possibly moved; the count is unchanged so far
    if (!reserve_slot(&member->referrers, member->ref_count))
        return ERR_POINTER_LIST;
    members[count] = member;
    frame->count = count + 1;
    member->referrers[member->ref_count++] = frame;
    // old_data is the array's address before it grew and may already be freed, so it can only be
    // compared, not read.
    index_member_appended(frame, old_data, old_count, member);
    return 0;
}

int unlink_entries(name_entry *frame, name_entry *member)
{
    if (!frame || !member)
        return ERR_NOT_MEMBER;
    name_entry **members = static_cast<name_entry **>(frame->data);
    int at = slot_of(members, frame->count, member);
    if (at < 0)
        return ERR_NOT_MEMBER;
    // Both slots are found before either is removed, so an error leaves the link whole. The member
    // itself is not freed, even when its last referrer goes.
    int back = slot_of(member->referrers, member->ref_count, frame);
    if (back < 0)
        return ERR_NOT_REFERRED;
    void *old_data = frame->data;
    int old_count = frame->count;
    remove_slot(&members, &frame->count, at);
    // remove_slot may have moved the array or freed it and set it to null, so the pointer is
    // written back.
    frame->data = members;
    remove_slot(&member->referrers, &member->ref_count, back);
    index_member_removed(frame, old_data, old_count, member);
    return 0;
}

namespace {

// Whether `frame` is `e` or lies inside it: a frame holding itself, or one
// of its holders, would never be freed (and walking it never ends).
bool holds_frame(const name_entry *e, const name_entry *frame)
{
    if (e->type != TYPE_FRAME)
        return false;
    // Searches upward from frame through its holders. If "a" holds "b" and "b" holds "c", linking
    // "a" into "c" visits "c", "b" and then "a", and is refused. The seen set visits a frame with
    // several holders once.
    std::vector<const name_entry *> holders{frame};
    std::unordered_set<const name_entry *> seen{frame};
    while (!holders.empty()) {
        const name_entry *f = holders.back();
        holders.pop_back();
        if (f == e)
            return true;
        for (int i = 0; i < f->ref_count; i++)
            if (seen.insert(f->referrers[i]).second)
                holders.push_back(f->referrers[i]);
    }
    return false;
}

}  // namespace

int link_into_frame(root_handle root, const char *frame_path, int type_filter, int usage_filter,
                    const char *entry_path)
{
    name_entry *frame = nullptr, *e = nullptr;
    int r = find_entry(root, frame_path, &frame);
    if (r == ERR_PATH_TOO_LONG)
        return r;
    if (r || frame->type != TYPE_FRAME)
        return refuse_missing_frame(root, frame_path, 0);
    r = find_entry(root, entry_path, &e);
    if (r == ERR_PATH_TOO_LONG)
        return r;
    if (r) {
        note_error_detail(ERR_ENTRY_NOT_FOUND, std::string("No entry named ") + (entry_path ? entry_path : ""));
        return ERR_ENTRY_NOT_FOUND;
    }
    // A directory held by a frame would be freed without being unlinked.
    if (e->type == TYPE_DIR)
        return ERR_TYPE_OR_USAGE;
    if (usage_filter && e->usage != usage_filter)
        return ERR_TYPE_OR_USAGE;
    if (holds_frame(e, frame))
        return ERR_ALREADY_IN_FRAME;
    name_entry **members = static_cast<name_entry **>(frame->data);
    int n = members ? frame->count : 0;
    if (!type_filter && !usage_filter) {
        // Without filters only identity and name matter: the index answers both.
        if (slot_of(e->referrers, e->ref_count, frame) >= 0 || find_member(frame, e->name))
            return ERR_ALREADY_IN_FRAME;
    } else {
        // With a filter, each member already present is checked too: one of another type or usage
        // refuses the link even when the new entry would fit. The first member that conflicts
        // decides the error code.
        for (int i = 0; i < n; i++) {
            name_entry *m = members[i];
            if (m == e)
                return ERR_ALREADY_IN_FRAME;
            if ((type_filter && m->type != type_filter) || (usage_filter && m->usage != usage_filter))
                return ERR_TYPE_OR_USAGE;
            if (strcmp(m->name, e->name) == 0)
                return ERR_ALREADY_IN_FRAME;
        }
    }
    return link_entries(frame, e);
}

int link_member(root_handle root, const char *frame_path, const char *entry_path)
{
    return link_into_frame(root, frame_path, 0, 0, entry_path);
}

name_entry *find_member(name_entry *frame, const char *name)
{
    // A null argument or an entry that is not a frame gives null, the same answer as a missing
    // member.
    if (!frame || frame->type != TYPE_FRAME || !name)
        return nullptr;
    return frame_find(frame, name, 0);
}

}  // namespace ril
