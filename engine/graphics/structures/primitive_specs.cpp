// The spec list: merging, finding, flagging, scales and the dense positions
// of bars and range plots.
#include <algorithm>
#include <cstring>

#include "graphics/structures/memory_guard.h"
#include "graphics/structures/primitive_spec.h"

namespace ril {
namespace {

// Keeps a list of primitive specs, each owned by the list through a unique_ptr and identified by
// type, name and index together. Merging replaces the spec with the same key or appends a new one,
// and the flag functions only mark specs, while unlinking is what destroys one. Lookups for
// finding, rebuilding and renumbering share one wildcard match, but identity is tested by exact
// key, where "*" is an ordinary name. Positions live in each spec's number: making room shifts the
// neighbours and may leave gaps or negative numbers, and renumbering then sorts the row and makes
// it dense from 0.
bool same_key(const primitive_spec &spec, int type, const std::string &name, int index)
{
    return spec.type == type && spec.index == index && spec.name == name;
}

// "*" matches every name and anything else must be equal in full; there is no partial wildcard. A
// null pattern counts as the empty string, so it matches only a spec without a name.
bool name_matches(const std::string &name, const char *pattern)
{
    if (!pattern)
        pattern = "";
    return std::strcmp(pattern, "*") == 0 || name == pattern;
}

// Moves every value a merge replaces; scales, scale count and flags stay.
void take_values(primitive_spec &to, primitive_spec &from)
{
    to.type = from.type;
    to.name = std::move(from.name);
    to.index = from.index;
    to.field = std::move(from.field);
    to.min_text = std::move(from.min_text);
    to.max_text = std::move(from.max_text);
    to.min = from.min;
    to.max = from.max;
    to.number = from.number;
    to.scaling = from.scaling;
    to.text = std::move(from.text);
    to.extra = from.extra;
    to.fg = from.fg;
    to.bg = from.bg;
    to.option = from.option;
    to.size = from.size;
    to.shape = from.shape;
    to.marker = from.marker;
}

// A copy of the values a merge takes over (the texts allocated here).
primitive_spec values_of(const primitive_spec &source)
{
    // Scales, scale count and flags keep their defaults in the copy. take_values leaves those
    // three alone as well, so a field added to the struct must go into both lists or a merge drops
    // it.
    primitive_spec copy;
    copy.type = source.type;
    copy.name = source.name;
    copy.index = source.index;
    copy.field = source.field;
    copy.min_text = source.min_text;
    copy.max_text = source.max_text;
    copy.min = source.min;
    copy.max = source.max;
    copy.number = source.number;
    copy.scaling = source.scaling;
    copy.text = source.text;
    copy.extra = source.extra;
    copy.fg = source.fg;
    copy.bg = source.bg;
    copy.option = source.option;
    copy.size = source.size;
    copy.shape = source.shape;
    copy.marker = source.marker;
    return copy;
}

}  // namespace

// Unlike a merge, this also resets the scales, the scale count and the flags.
void init_primitive_spec(primitive_spec &spec) { spec = primitive_spec(); }

int merge_primitive_spec(const primitive_spec &source, spec_list &list)
{
    return memory_guard([&] {
        // The copy comes before any change to the list, so an exception while copying leaves the
        // list as it was. It also lets source be an element of this same list.
        primitive_spec incoming = values_of(source);
        for (std::unique_ptr<primitive_spec> &spec : list) {
            if (same_key(*spec, source.type, source.name, source.index)) {
                take_values(*spec, incoming);
                // Assigned, not or-ed: merging onto a spec that was marked for deletion brings it
                // back to life. Its scales survive.
                spec->flags = SPEC_REBUILD;
                return 0;
            }
        }
        auto fresh = std::make_unique<primitive_spec>();
        take_values(*fresh, incoming);
        fresh->flags = SPEC_REBUILD;
        // The new spec is complete before the list takes it, so no half-filled entry can be seen
        // if an allocation throws.
        list.push_back(std::move(fresh));
        return 0;
    });
}

bool spec_matches(const primitive_spec &spec, int type, const char *name, int index)
{
    // PRIM_ANY and index -1 are the wildcards for their fields. All three tests must hold.
    return (type == PRIM_ANY || spec.type == type) && (index == -1 || spec.index == index) &&
           name_matches(spec.name, name);
}

// Iterates when the previous result is passed as after: the search resumes behind it. On success
// *out points at a spec the list still owns, so it is valid only until that spec is removed; on
// failure *out is null.
int find_primitive_spec(int type, const char *name, int index, const spec_list &list,
                        const primitive_spec *after, primitive_spec **out)
{
    *out = nullptr;
    size_t start = 0;
    if (after) {
        // The starting place is found by key, not by address, so after may be a copy of the spec.
        // If no entry has that key the call fails instead of starting again from the front.
        while (start < list.size() && !same_key(*list[start], after->type, after->name, after->index))
            start++;
        if (start == list.size())
            return ERR_GENERAL;
        start++;
    }
    for (size_t i = start; i < list.size(); i++) {
        if (spec_matches(*list[i], type, name, index)) {
            *out = list[i].get();
            return 0;
        }
    }
    return ERR_GENERAL;
}

int unlink_primitive_spec(const primitive_spec *spec, spec_list &list)
{
    // Compares addresses, so a copy with an equal key is not found. The erase destroys the spec,
    // and the caller's pointer dangles afterwards.
    auto place = std::find_if(list.begin(), list.end(),
                              [spec](const std::unique_ptr<primitive_spec> &s) { return s.get() == spec; });
    if (place == list.end())
        return ERR_GENERAL;
    list.erase(place);
    return 0;
}

void flag_primitive_specs_for_rebuild(int type, const char *name, int index, spec_list &list)
{
    // The flag is or-ed in, so a spec already marked for deletion stays marked.
    for (std::unique_ptr<primitive_spec> &spec : list)
        if (spec_matches(*spec, type, name, index))
            spec->flags |= SPEC_REBUILD;
}

void flag_primitive_specs_for_deletion(const primitive_spec &pattern, spec_list &list)
{
    for (std::unique_ptr<primitive_spec> &spec : list) {
        // The type must be equal here; PRIM_ANY is no wildcard as it is in spec_matches. Only name
        // and index can be left open.
        if (spec->type == pattern.type && (pattern.index == -1 || spec->index == pattern.index) &&
            (pattern.name == "*" || spec->name == pattern.name))
            spec->flags = SPEC_DELETE;
    }
}

// Setting slot 2 of a fresh spec grows the list to three pairs and makes the count 3; slots 0 and
// 1 are then readable with their default values.
int set_primitive_scale(primitive_spec &spec, int slot, float min, float max)
{
    if (slot < 0)
        return ERR_GENERAL;
    return memory_guard([&] {
        size_t needed = static_cast<size_t>(slot) + 1;
        if (spec.scales.size() < needed)
            spec.scales.resize(needed);
        spec.scales[static_cast<size_t>(slot)] = {min, max};
        spec.scale_count = slot + 1;
        return 0;
    });
}

int get_primitive_scale(const primitive_spec &spec, int slot, float *min, float *max)
{
    // The bound is scale_count, not the size of the list. Either output may be null when the
    // caller wants only the other end.
    if (slot < 0 || slot >= spec.scale_count)
        return ERR_GENERAL;
    const scale_pair &pair = spec.scales[static_cast<size_t>(slot)];
    if (min)
        *min = pair.min;
    if (max)
        *max = pair.max;
    return 0;
}

void renumber_positions(int type, const char *name, int index, spec_list &list)
{
    // Neighbour swaps within the row, as long as a pass swaps anything: the
    // row's specs keep the list places they hold between them, and equal
    // numbers keep their order. Nothing is allocated, so this cannot fail.
    auto in_row = [&](const std::unique_ptr<primitive_spec> &spec) {
        // Specs waiting for deletion take no number and are skipped in the sort, so they leave no
        // gap in the row.
        return spec_matches(*spec, type, name, index) && !(spec->flags & SPEC_DELETE);
    };
    for (bool swapped = true; swapped;) {
        swapped = false;
        // The list's size stands for "no earlier row member in this pass".
        size_t previous = list.size();
        for (size_t i = 0; i < list.size(); i++) {
            if (!in_row(list[i]))
                continue;
            // Strictly less: this keeps equal numbers in order and lets the loop end. Numbers 5,
            // 2, 2 become 2, 2, 5 in one pass, a second pass swaps nothing, and they are then
            // numbered 0, 1, 2. Only the owning pointers trade places, so raw pointers to the
            // specs stay valid.
            if (previous < list.size() && list[i]->number < list[previous]->number) {
                std::swap(list[i], list[previous]);
                swapped = true;
            }
            previous = i;
        }
    }
    int32_t number = 0;
    for (std::unique_ptr<primitive_spec> &spec : list)
        if (in_row(spec))
            spec->number = number++;
}

// Only shifts numbers; the moving spec's own position is not assigned here. With a, b, c at 0, 1,
// 2, moving c to 0 gives 1, 2, 3, so c fits in at 0. Moving a to 2 gives -1, 0, 1, which leaves 2
// free for a.
void make_room_for_position(int type, const char *name, const char *moving_name, int position,
                            spec_list &list)
{
    const char *moving = moving_name ? moving_name : "";
    int current = 1000;  // no spec of that name yet
    for (const std::unique_ptr<primitive_spec> &spec : list) {
        if (spec->type == type && spec->name == moving) {
            current = spec->number;
            break;
        }
    }
    for (std::unique_ptr<primitive_spec> &spec : list) {
        if (spec->type != type || !name_matches(spec->name, name))
            continue;
        // Without a spec of the moving name the position is not consulted: the whole row drops by
        // 1000 and keeps its order, so 0, 1, 2 become -1000, -999, -998.
        if (current == 1000)
            spec->number -= 1000;
        else if (position <= current) {
            if (spec->number >= position)
                spec->number++;
        } else if (spec->number <= position) {
            spec->number--;
        }
    }
}

}  // namespace ril
