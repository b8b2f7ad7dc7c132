// Name indexes: for each large directory list or frame, a hash map from a
// name to its first entry (in list or member order) and the number of
// entries with that name. Whenever the index cannot tell the first match any
// more (the first of several equal names leaves), it is dropped and rebuilt
// on the next lookup, so lookups always answer what a walk would.
#include "kernel/namespace/name_index.h"

#include <string>
#include <unordered_map>

#include "kernel/namespace/namespace.h"

namespace ril {
namespace {

struct name_slot {
    // The earliest entry of that name in list or member order; lookups rely on this.
    name_entry *first;
    // Includes first, so 1 means that the name is unique.
    int count;
};

struct name_hash {
    using is_transparent = void;
    // Together with is_transparent and std::equal_to<>, this lets find take a string_view without
    // building a std::string for each lookup.
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using name_map = std::unordered_map<std::string, name_slot, name_hash, std::equal_to<>>;

struct list_index {
    name_map names;
    // A starting point for list_last, which walks on from here if more entries follow.
    name_entry *tail = nullptr;
};

// A frame's index is valid for the member array and count it was built for;
// a frame changed behind the kernel's back is simply indexed again.
struct frame_index {
    name_map names;
    // Only compared with the frame's current array address, never followed.
    void *data = nullptr;
    int count = 0;
};

struct index_registry {
    std::unordered_map<const name_entry *, list_index> lists;      // by list head
    // Leads from an entry to its index without walking back to the head, which unlinking and
    // renaming depend on.
    std::unordered_map<const name_entry *, name_entry *> list_of;  // entry -> head of its indexed list
    std::unordered_map<const name_entry *, frame_index> frames;
};

index_registry &registry()
{
    static index_registry r;
    return r;
}

// The index a registry map holds for key, or null; an empty map is not
// searched at all.
template <typename Index>
Index *find_index(std::unordered_map<const name_entry *, Index> &map, const name_entry *key)
{
    if (map.empty())
        return nullptr;
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::string_view name_of(const name_entry *e)
{
    // An entry without a name counts as having an empty one; a string_view must not be built from
    // a null pointer.
    return e->name ? std::string_view(e->name) : std::string_view();
}

bool matches(const name_entry *e, std::string_view name, int type)
{
    return (type == 0 || e->type == type) && name_of(e) == name;
}

void add_name(name_map &names, name_entry *e)
{
    // try_emplace leaves an existing slot alone, so the entry added first stays first and later
    // ones only raise the count. Callers must therefore add entries in list or member order.
    auto [it, fresh] = names.try_emplace(std::string(name_of(e)), name_slot{e, 1});
    if (!fresh)
        it->second.count++;
}

// False when the index can no longer name the first entry of that name.
bool drop_name(name_map &names, std::string_view name, const name_entry *e)
{
    // An unknown name means that the index no longer matches its container, so the caller is told
    // to drop it.
    auto it = names.find(name);
    if (it == names.end())
        return false;
    // With entries A and B both named "x", removing A returns false, since the slot does not know
    // B. Removing B lowers the count to 1 and keeps A. A sole entry takes its slot with it.
    if (it->second.first == e) {
        if (it->second.count > 1)
            return false;
        names.erase(it);
        return true;
    }
    it->second.count--;
    return true;
}

name_entry **members_of(const name_entry *frame, int *n)
{
    name_entry **members = static_cast<name_entry **>(frame->data);
    *n = members && frame->count > 0 ? frame->count : 0;
    return members;
}

// ---- Directory lists ----

void drop_list_index(const name_entry *head)
{
    index_registry &r = registry();
    auto it = r.lists.find(head);
    if (it == r.lists.end())
        return;
    // The entries are found through their next links, so the chain from head must still be intact
    // when the index is dropped.
    for (const name_entry *e = head; e; e = e->next)
        r.list_of.erase(e);
    r.lists.erase(it);
}

list_index &build_list_index(name_entry *head)
{
    index_registry &r = registry();
    // Creates the index or reuses the present one. The names are cleared first, as counting the
    // entries again would double their counts.
    list_index &idx = r.lists[head];
    idx.names.clear();
    for (name_entry *e = head; e; e = e->next) {
        add_name(idx.names, e);
        r.list_of[e] = head;
        idx.tail = e;
    }
    return idx;
}

name_entry *walk_list(name_entry *from, std::string_view name, int type)
{
    for (name_entry *e = from; e; e = e->next)
        if (matches(e, name, type))
            return e;
    return nullptr;
}

list_index *find_list_index(const name_entry *head)
{
    return find_index(registry().lists, head);
}

// ---- Frames ----

frame_index &valid_frame_index(name_entry *frame)
{
    frame_index &idx = registry().frames[frame];
    // An index just created by the lookup above has no names yet, so it is filled here as well.
    if (idx.data != frame->data || idx.count != frame->count || idx.names.empty()) {
        int n;
        name_entry **members = members_of(frame, &n);
        idx.names.clear();
        for (int i = 0; i < n; i++)
            add_name(idx.names, members[i]);
        idx.data = frame->data;
        idx.count = frame->count;
    }
    return idx;
}

name_entry *walk_members(const name_entry *frame, std::string_view name, int type)
{
    int n;
    name_entry **members = members_of(frame, &n);
    for (int i = 0; i < n; i++)
        if (members[i] && matches(members[i], name, type))
            return members[i];
    return nullptr;
}

frame_index *find_frame_index(const name_entry *frame)
{
    return find_index(registry().frames, frame);
}

}  // namespace

name_entry *list_find(name_entry *head, std::string_view name, int type)
{
    if (!head)
        return nullptr;
    // With an index, a name missing from the map is a final answer and the list is not walked.
    if (list_index *idx = find_list_index(head)) {
        auto it = idx->names.find(name);
        if (it == idx->names.end())
            return nullptr;
        name_entry *first = it->second.first;
        // One stale slot makes the whole index doubtful. It is dropped, a plain walk answers this
        // call, and a later long walk can build it again.
        if (name_of(first) != name) {  // renamed behind the kernel's back
            drop_list_index(head);
            return walk_list(head, name, type);
        }
        if (type == 0 || first->type == type)
            return first;
        // The first entry has the wrong type. Others of that name can only stand behind it, so the
        // walk starts at its successor, and a count of 1 rules them out.
        return it->second.count > 1 ? walk_list(first->next, name, type) : nullptr;
    }
    int steps = 0;
    name_entry *hit = nullptr;
    for (name_entry *e = head; e; e = e->next, steps++) {
        if (matches(e, name, type)) {
            hit = e;
            break;
        }
    }
    // steps counts the entries passed before the hit. A miss in a list of 32 entries builds the
    // index, while a hit on the fifth entry of a long list does not.
    if (steps >= name_index_threshold)
        build_list_index(head);
    return hit;
}

name_entry *list_last(name_entry *head)
{
    if (!head)
        return nullptr;
    name_entry *last = head;
    if (list_index *idx = find_list_index(head)) {
        // The stored tail may lag behind the list; walking on from it and storing the result
        // brings it up to date.
        last = idx->tail ? idx->tail : head;
        while (last->next)
            last = last->next;
        idx->tail = last;
        return last;
    }
    int steps = 0;
    while (last->next) {
        last = last->next;
        steps++;
    }
    // Here steps counts links, so 33 entries are needed to reach the threshold of 32.
    if (steps >= name_index_threshold)
        build_list_index(head);
    return last;
}

name_entry *list_head_of(name_entry *entry)
{
    if (!entry)
        return nullptr;
    index_registry &r = registry();
    // Entries of an indexed list are answered from the map; the others are followed back through
    // prev to the head.
    if (!r.list_of.empty()) {
        auto it = r.list_of.find(entry);
        if (it != r.list_of.end())
            return it->second;
    }
    while (entry->prev)
        entry = entry->prev;
    return entry;
}

name_entry *frame_find(name_entry *frame, std::string_view name, int type)
{
    if (!frame)
        return nullptr;
    int n;
    members_of(frame, &n);
    // Short frames are walked without consulting the registry, even if an index for them exists
    // from a time when they were larger.
    if (n < name_index_threshold)
        return walk_members(frame, name, type);
    frame_index &idx = valid_frame_index(frame);
    auto it = idx.names.find(name);
    if (it == idx.names.end())
        return nullptr;
    name_entry *first = it->second.first;
    if (name_of(first) != name) {  // renamed behind the kernel's back
        // The erase ends the life of idx and it, so neither may be used afterwards.
        registry().frames.erase(frame);
        return walk_members(frame, name, type);
    }
    if (type == 0 || first->type == type)
        return first;
    // The slot holds no array position, so this walk starts at the first member again, unlike the
    // one in list_find.
    return it->second.count > 1 ? walk_members(frame, name, type) : nullptr;
}

void index_list_appended(name_entry *head, name_entry *entry)
{
    list_index *idx = find_list_index(head);
    if (!idx)
        return;
    // The entry must be the last of the list, since add_name treats it as coming after all others
    // of its name.
    add_name(idx->names, entry);
    registry().list_of[entry] = head;
    idx->tail = entry;
}

void index_list_unlinking(name_entry *entry)
{
    index_registry &r = registry();
    if (r.list_of.empty())
        return;
    auto it = r.list_of.find(entry);
    if (it == r.list_of.end())
        return;
    // Call this while the entry is still linked: its prev becomes the new tail, and dropping the
    // index walks the list through the next links.
    name_entry *head = it->second;
    list_index *idx = find_list_index(head);
    if (!idx) {
        r.list_of.erase(it);
        return;
    }
    if (!drop_name(idx->names, name_of(entry), entry)) {
        drop_list_index(head);
        return;
    }
    r.list_of.erase(it);
    if (idx->tail == entry)
        idx->tail = entry->prev;
}

void index_member_appended(name_entry *frame, void *old_data, int old_count, name_entry *member)
{
    frame_index *idx = find_frame_index(frame);
    if (!idx)
        return;
    // The index must describe the array as it was before the append. If so, it takes the new
    // member and is stamped with the frame's new array and count; otherwise it is dropped.
    if (idx->data != old_data || idx->count != old_count) {
        registry().frames.erase(frame);
        return;
    }
    add_name(idx->names, member);
    idx->data = frame->data;
    idx->count = frame->count;
}

void index_member_removed(name_entry *frame, void *old_data, int old_count, name_entry *member)
{
    frame_index *idx = find_frame_index(frame);
    if (!idx)
        return;
    // The order matters: drop_name changes the slots, so it runs only once array and count are
    // known to match.
    if (idx->data != old_data || idx->count != old_count ||
        !drop_name(idx->names, name_of(member), member)) {
        registry().frames.erase(frame);
        return;
    }
    idx->data = frame->data;
    idx->count = frame->count;
}

void index_entry_renamed(name_entry *entry, const char *old_name)
{
    std::string_view old_view = old_name ? std::string_view(old_name) : std::string_view();
    index_registry &r = registry();
    if (!r.list_of.empty()) {
        auto it = r.list_of.find(entry);
        if (it != r.list_of.end()) {
            name_entry *head = it->second;
            // In a list a, b, c, renaming b to "c" makes it the first "c", but its slot names the
            // old one. The index is therefore dropped whenever the new name is already present.
            list_index *idx = find_list_index(head);
            // A name already present would need the list order to tell which comes first.
            if (!idx || !drop_name(idx->names, old_view, entry) || idx->names.count(name_of(entry)))
                drop_list_index(head);
            else
                add_name(idx->names, entry);
        }
    }
    // An entry can be a member of several frames, and each of their indexes has to follow the new
    // name.
    for (int i = 0; i < entry->ref_count && !r.frames.empty(); i++) {
        name_entry *frame = entry->referrers[i];
        frame_index *idx = find_frame_index(frame);
        if (!idx)
            continue;
        if (idx->data != frame->data || idx->count != frame->count ||
            !drop_name(idx->names, old_view, entry) || idx->names.count(name_of(entry)))
            r.frames.erase(frame);
        else
            add_name(idx->names, entry);
    }
}

void index_entry_freed(name_entry *entry)
{
    index_registry &r = registry();
    // The entry may be a key as a frame, as a list head or as a list member. All three must go,
    // because a new entry could later get the same address. Name slots are not touched here, so
    // unlinking has to come first.
    if (!r.frames.empty())
        r.frames.erase(entry);
    if (!r.lists.empty())
        drop_list_index(entry);
    if (!r.list_of.empty())
        r.list_of.erase(entry);
}

void forget_name_index(name_entry *container)
{
    index_registry &r = registry();
    // The container may be a frame or a list head; the call that does not apply finds nothing and
    // does no harm.
    r.frames.erase(container);
    drop_list_index(container);
}

size_t name_index_count()
{
    index_registry &r = registry();
    return r.lists.size() + r.frames.size();
}

}  // namespace ril
