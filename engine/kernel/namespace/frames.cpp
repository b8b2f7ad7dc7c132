// Typed lookups and the creators of frames, fields and class data.
#include "kernel/namespace/frames.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/namespace/name_index.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_internal.h"
#include "kernel/namespace/scratch.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// The frame a full field name lies in: its text before the entry name's
// last "."; empty when it has no frame part.
std::string frame_of_full_name(const std::string &full)
{
    std::string_view dir, name;
    if (split_path(full.c_str(), dir, name) != 0)
        return std::string();
    size_t separator = frame_separator(name);
    if (separator == std::string_view::npos)
        return std::string();
    // Both views point into full's own buffer, so the pointer difference is the offset of the
    // entry name, and any directory part stays in the result. With "a.b.c" the name starts at 0
    // and its separator is at 3, which gives "a.b".
    return full.substr(0, static_cast<size_t>(name.data() - full.data()) + separator);
}

// Fields of a data frame keep the record count of its first member: -203
// with a detail naming the frame and both counts.
int check_record_count(root_handle root, const std::string &frame_path, int count)
{
    if (frame_path.empty())
        return 0;
    name_entry *frame = nullptr;
    // A missing frame, an entry of another kind and a frame without members set no record count,
    // so they pass here. Whether the frame can take the field is left to the insert or link call
    // that follows.
    if (find_entry(root, frame_path.c_str(), &frame) != 0 || frame->type != TYPE_FRAME ||
        frame->usage != USAGE_DATA || frame->count < 1 || !frame->data)
        return 0;
    name_entry *first = static_cast<name_entry **>(frame->data)[0];
    if (!first || first->count == count)
        return 0;
    note_error_detail(ERR_LENGTH_MISMATCH, "Frame " + frame_path + " holds " + count_text(first->count, "record") +
                                               ", and the new field " + count_text(count, "value") +
                                               ": a field holds one value per record of its frame");
    return ERR_LENGTH_MISMATCH;
}

// frame_path "." member-of-name, or name when there is no frame path.
int full_field_name(const char *frame_path, const char *name, std::string &full, size_t *length)
{
    if (!name)
        return ERR_BAD_NAME;
    // Without a frame path the name is taken whole and may carry its own frame part, as in "a.b".
    // With one, just the member part of name is appended.
    if (frame_path && *frame_path) {
        std::string member;
        int r = path_member_name(name, member);
        if (r)
            return r;
        full = std::string(frame_path) + "." + member;
    } else {
        full = name;
    }
    *length = full.size();
    // full and *length are filled in even when this answers ERR_PATH_TOO_LONG, and insert_field
    // relies on that to word its own refusal. The earlier returns leave *length untouched, so
    // callers start it at 0.
    return full.size() > static_cast<size_t>(max_path_length) ? ERR_PATH_TOO_LONG : 0;
}

// count must be the count the vector was made with, since it says how many strings are freed
// before the array that holds them. Null strings and null data are fine, as free ignores null.
void free_vector(int type, int count, void *data)
{
    if (type == TYPE_STRING && data) {
        char **strings = static_cast<char **>(data);
        for (int i = 0; i < count; i++)
            free(strings[i]);
    }
    free(data);
}

// A block the caller handed over but that was not placed.
void drop_block(void *block)
{
    // The block leaves the scratch list before it is freed, so the list can't keep a pointer to
    // freed memory.
    scratch_release(&command_scratch, block);
    free(block);
}

}  // namespace

// ---- Typed lookups ----

std::string entry_kind_text(int type, int usage)
{
    // The usage decides first, because it is the more telling of the two. The type matters just
    // for plain fields and for usages without a text of their own, so usage 0 with TYPE_FRAME
    // reads "a frame" and 0 with 0 reads "an entry".
    switch (usage) {
    case USAGE_DATA:
        return "a data frame";
    case USAGE_VDATA:
        return "a vector-data frame";
    case USAGE_CLDATA:
        return "class data";
    case USAGE_CLASS:
        return "a class";
    case USAGE_SOM:
        return "a map";
    case USAGE_MATRIX:
        return "a matrix";
    case USAGE_GRAPHIC:
        return "a graphic";
    case USAGE_GRAPHIC_FRAME:
        return "a graphic frame";
    case USAGE_IMAGE:
        return "an image";
    case USAGE_RULE_TREE:
        return "a rule tree";
    case USAGE_IM_IMAGE:
        return "an im image";
    case USAGE_SYS:
        return "the system record";
    default:
        break;
    }
    if (usage == USAGE_FIELD) {
        switch (type) {
        case TYPE_INT:
            return "an int field";
        case TYPE_FLOAT:
            return "a float field";
        case TYPE_STRING:
            return "a string field";
        default:
            return "a field";
        }
    }
    switch (type) {
    case TYPE_INT:
        return "an int vector";
    case TYPE_FLOAT:
        return "a float vector";
    case TYPE_STRING:
        return "a string vector";
    case TYPE_FRAME:
        return "a frame";
    case TYPE_STRUCT:
        return "a structure";
    case TYPE_DIR:
        return "a directory";
    default:
        return "an entry";
    }
}

namespace {

// The detail of a typed lookup that found an entry of another kind (a name
// not found is noted by find_entry).
void note_other_kind(const char *path, const name_entry *found, int type_filter, int usage_filter)
{
    note_error_detail(ERR_TYPE_OR_USAGE, std::string(path) + " is " + entry_kind_text(found->type, found->usage) +
                                             ", not " + entry_kind_text(type_filter, usage_filter));
}

}  // namespace

// *type and *usage work both ways: they are read as filters first and then overwritten with what
// was found. A caller that reuses the variables for a second lookup must set them again, or the
// first entry's kind becomes the filter of the next.
int get_entry_data(root_handle root, const char *path, int *type, int *usage, int *count,
                   void **data)
{
    int type_filter = type ? *type : 0;
    int usage_filter = usage ? *usage : 0;
    name_entry *e = nullptr;
    int r = find_entry(root, path, &e);
    if (r) {
        if (type)
            *type = 0;
        if (usage)
            *usage = 0;
        if (count)
            *count = 0;
        if (data)
            *data = nullptr;
        // Apart from a path that is too long, lookup failures are folded into one code, so callers
        // need not tell the codes of find_entry apart.
        return r == ERR_PATH_TOO_LONG ? r : ERR_NOT_FOUND;
    }
    if (type)
        *type = e->type;
    if (usage)
        *usage = e->usage;
    if (count)
        *count = e->count;
    if (data)
        *data = e->data;
    // The outputs are already set at this point, so on a mismatch they describe the entry that was
    // found, its data pointer included. A caller must go by the return code and not by a non-null
    // pointer.
    if ((type_filter && e->type != type_filter) || (usage_filter && e->usage != usage_filter)) {
        note_other_kind(path, e, type_filter, usage_filter);
        return ERR_TYPE_OR_USAGE;
    }
    return 0;
}

// The answer is the same code in each case; the second lookup here serves just to choose the
// wording. If the entry turns out to be a frame of the wanted usage, no detail is noted.
int refuse_missing_frame(root_handle root, const char *path, int usage)
{
    name_entry *e = nullptr;
    const std::string name = path ? path : "";
    if (name.empty())
        note_error_detail(ERR_FRAME_NOT_FOUND, "No frame name given");
    else if (find_entry(root, path, &e) != 0)
        note_error_detail(ERR_FRAME_NOT_FOUND, "No entry named " + name);
    else if (e->type != TYPE_FRAME || (usage && e->usage != usage))
        note_error_detail(ERR_FRAME_NOT_FOUND,
                          name + " is " + entry_kind_text(e->type, e->usage) + ", not " + entry_kind_text(TYPE_FRAME, usage));
    return ERR_FRAME_NOT_FOUND;
}

// The usage pointer is handed straight on, so it is both filter and output, and null accepts
// frames of any usage. The members pointer is meaningful only after a return of 0, since on a type
// mismatch it comes from an entry that is not a frame.
int get_frame_items(root_handle root, const char *path, int *usage, int *count,
                    name_entry ***members)
{
    int type = TYPE_FRAME;
    void *data = nullptr;
    int r = get_entry_data(root, path, &type, usage, count, &data);
    if (members)
        *members = static_cast<name_entry **>(data);
    return r;
}

int frame_members(root_handle root, const char *path, int usage, std::vector<name_entry *> &out)
{
    int count = 0;
    name_entry **members = nullptr;
    int rc = get_frame_items(root, path, &usage, &count, &members);
    if (rc != 0) {
        out.clear();
        return rc;
    }
    // A frame without a member array gives a null pointer and count 0, an empty range, so out ends
    // up empty and the call still succeeds.
    out.assign(members, members + count);
    return 0;
}

int get_struct_data(root_handle root, const char *path, int *usage, void **record)
{
    int type = TYPE_STRUCT;
    return get_entry_data(root, path, &type, usage, nullptr, record);
}

// ---- Creators ----

int create_frame_path(root_handle root, const char *path, int usage)
{
    std::string_view dir, name;
    int r = split_path(path, dir, name);
    if (r)
        return r;
    std::string text(path);
    size_t name_start = static_cast<size_t>(name.data() - path);
    bool created = false;
    size_t at = name_start;
    for (;;) {
        // The search starts one past the current position, so a "." that opens the name does not
        // end a prefix, and dots in the directory part are skipped. For "a.b.c" the prefixes are
        // "a", "a.b" and "a.b.c", outermost first, so each parent is there before its child is
        // inserted.
        size_t dot = text.find('.', at + 1);
        std::string prefix = dot == std::string::npos ? text : text.substr(0, dot);
        // A prefix whose name is not free is passed over without a look at its type or usage.
        if (check_name_free(root, prefix.c_str()) == 0) {
            r = insert_entry(root, prefix.c_str(), TYPE_FRAME, usage, 0, nullptr);
            // Frames made for shorter prefixes stay in place when a later one fails.
            if (r)
                return r;
            created = true;
        }
        if (dot == std::string::npos)
            break;
        at = dot;
    }
    // One new frame is enough for success: "a.b" with "a" already present answers 0.
    // ERR_ENTRY_EXISTS therefore means that nothing was inserted.
    return created ? 0 : ERR_ENTRY_EXISTS;
}

int create_data_frame(root_handle root, const char *path)
{
    return create_frame_path(root, path, USAGE_DATA);
}

int create_cldata(root_handle root, const char *path)
{
    return create_frame_path(root, path, USAGE_CLDATA);
}

int create_parent_frames(root_handle root, const char *path, int usage)
{
    std::string_view dir, name;
    int r = split_path(path, dir, name);
    if (r)
        return r;
    size_t last = name.rfind('.');
    if (last == std::string_view::npos)
        return 0;
    // The size test must come before name[last + 1] is read, as it keeps that index inside the
    // view.
    if (last == 0 || last + 1 == name.size() || strchr(" \t\r\n\v\f", name[last + 1]))
        return ERR_BAD_NAME;
    // The length stops short of the last ".", so "a.b.c" yields "a.b" and the member itself is not
    // made.
    std::string parents(path, static_cast<size_t>(name.data() - path) + last);
    r = create_frame_path(root, parents.c_str(), usage);
    return r == ERR_ENTRY_EXISTS ? 0 : r;
}

namespace {

// -211, naming the field and the limit.
int refuse_long_field_name(const std::string &full)
{
    note_error_detail(ERR_BAD_FIELD_NAME, "The field name " + full + " has " + std::to_string(full.size()) +
                                              " characters: a field's full name holds " +
                                              std::to_string(max_field_name_length - 1) + " at most");
    return ERR_BAD_FIELD_NAME;
}

}  // namespace

// On failure data remains the caller's to free, as insert_string_field and create_float_frame do;
// nothing here releases it.
int insert_field(root_handle root, const char *frame_path, const char *name, int type, int usage,
                 int count, void *data)
{
    if (!is_int_float_or_string(type))
        return ERR_UNKNOWN_TYPE;
    std::string full;
    size_t length = 0;
    int r = full_field_name(frame_path, name, full, &length);
    // The length is tested before the other codes are passed on, so a name that also breaks the
    // path limit still gets the field-name refusal. A full name of 49 characters passes and one of
    // 50 is refused.
    if (length >= static_cast<size_t>(max_field_name_length) && (r == 0 || r == ERR_PATH_TOO_LONG))
        return refuse_long_field_name(full);
    if (r)
        return r;
    // The frame is taken from the full name and not from frame_path, because a null frame_path
    // with the name "a.b" still puts the field into frame "a".
    r = check_record_count(root, frame_of_full_name(full), count);
    if (r)
        return r;
    return insert_entry(root, full.c_str(), type, usage, count, data);
}

int insert_string_field(root_handle root, const char *path, const std::vector<std::string> &texts)
{
    if (texts.empty())
        return 0;
    char **vector = nullptr;
    int rc = make_string_vector(texts, &vector);
    if (rc != 0)
        return rc;
    const int count = static_cast<int>(texts.size());
    rc = insert_field(root, nullptr, path, TYPE_STRING, USAGE_FIELD, count, vector);
    if (rc != 0)
        free_typed_vector(TYPE_STRING, count, vector);
    return rc;
}

int insert_zeroed_field(root_handle root, const char *frame_path, const char *name, int type,
                        int count)
{
    if (!is_int_float_or_string(type))
        return ERR_UNKNOWN_TYPE;
    std::string full;
    size_t length = 0;
    int r = full_field_name(frame_path, name, full, &length);
    if (r)
        return r;
    // This runs before the allocation, so a refused count leaves nothing to free. The limit of
    // max_field_name_length is not applied in this function, just the path limit.
    r = check_record_count(root, frame_of_full_name(full), count);
    if (r)
        return r;
    void *data = nullptr;
    r = alloc_typed_vector(type, count, &data);
    if (r)
        return r;
    r = insert_entry(root, full.c_str(), type, USAGE_FIELD, count, data);
    if (r)
        scratch_free_all(&command_scratch, data);
    return r;
}

int link_field(root_handle root, const char *frame_path, const char *field_path)
{
    name_entry *field = nullptr;
    // A field that can't be found, or a null frame path, skips the count check and leaves the
    // answer to link_into_frame.
    if (frame_path && find_entry(root, field_path, &field) == 0) {
        int r = check_record_count(root, frame_path, field->count);
        if (r)
            return r;
    }
    return link_into_frame(root, frame_path, 0, USAGE_FIELD, field_path);
}

int replace_field_data(root_handle root, const char *path, int type, int count, void *data)
{
    int usage = USAGE_FIELD;
    int r = get_entry_data(root, path, nullptr, &usage, nullptr, nullptr);
    if (r)
        return r;
    if (!is_int_float_or_string(type))
        return ERR_UNKNOWN_TYPE;
    name_entry *e = nullptr;
    // The lookup above already succeeded for this path, so e is set; it is repeated to reach the
    // entry record itself, which get_entry_data does not hand out.
    find_entry(root, path, &e);
    if (!is_int_float_or_string(e->type))
        return ERR_TYPE_OR_USAGE;
    // The old type and count are needed to free the old strings, so this must come before the
    // fields are overwritten. When the caller passes the block the entry already holds, freeing it
    // would leave the entry pointing at freed memory.
    if (e->data != data)
        free_vector(e->type, e->count, e->data);
    e->type = type;
    e->count = count;
    e->data = data;
    release_scratch_vector(type, count, data);
    return 0;
}

int create_float_frame(root_handle root, const char *name, int n, int length)
{
    // An existing frame of this name ends the call here, so columns are not added to a frame made
    // earlier. If a later step fails, the frame and the fields placed so far remain.
    int r = create_data_frame(root, name);
    if (r)
        return r;
    for (int i = 0; i < n; i++) {
        void *data = nullptr;
        r = alloc_typed_vector(TYPE_FLOAT, length, &data);
        if (r)
            return r;
        r = insert_field(root, name, std::to_string(i).c_str(), TYPE_FLOAT, USAGE_FIELD, length, data);
        if (r) {
            scratch_free_all(&command_scratch, data);
            return r;
        }
    }
    return 0;
}

// Unlike insert_field, this makes no record-count check: the classes of one frame may hold index
// lists of different lengths.
int insert_class(root_handle root, const char *cldata_path, const char *class_name, int count,
                 int *indexes)
{
    std::string full;
    size_t length = 0;
    int r = full_field_name(cldata_path, class_name, full, &length);
    if (r)
        return r;
    return insert_entry(root, full.c_str(), TYPE_INT, USAGE_CLASS, count, indexes);
}

int set_class_indexes(root_handle root, const char *path, int count, int *indexes)
{
    int type = TYPE_INT, usage = USAGE_CLASS;
    int r = get_entry_data(root, path, &type, &usage, nullptr, nullptr);
    if (r)
        return r;
    name_entry *e = nullptr;
    find_entry(root, path, &e);
    // Passing the list the class already holds is allowed and just updates the count; the
    // comparison keeps that list from being freed.
    if (e->data != indexes)
        free(e->data);
    e->count = count;
    e->data = indexes;
    scratch_release(&command_scratch, indexes);
    return 0;
}

int link_class_entry(root_handle root, const char *cldata_path, const char *class_path)
{
    return link_into_frame(root, cldata_path, 0, USAGE_CLASS, class_path);
}

namespace {

// Appends n classes to frame, whose member array already has room for them,
// each named prefix and its place in the frame; class i takes arrays[i]
// when given. The frame's count grows class by class, so a failure leaves a
// sound frame; arrays not placed are freed. A name longer than name_room
// stops the run with -135, as inserting the class by its path would.
int place_numbered_classes(name_entry *frame, int n, const char *prefix, const int *counts, int **arrays,
                           size_t name_room)
{
    const bool given = counts && arrays;
    name_entry **members = static_cast<name_entry **>(frame->data);
    std::string name = prefix ? prefix : "";
    const size_t stem = name.size();
    // Twelve characters hold the largest int, 2147483647, with its ten digits and the closing
    // null. The buffer is sized once and the number rewritten in place for each class.
    name.resize(stem + 12);
    for (int i = 0; i < n; i++) {
        // The number is the frame's current count, which rises with each class placed: prefix "c"
        // on a frame of 3 gives "c3", then "c4". to_chars writes no terminator, so one is added
        // after it.
        const auto written = std::to_chars(name.data() + stem, name.data() + name.size(), frame->count);
        *written.ptr = '\0';
        name_entry *c = nullptr;
        int r = static_cast<size_t>(written.ptr - name.data()) > name_room ? ERR_PATH_TOO_LONG : 0;
        if (r == 0)
            r = new_entry(name.c_str(), TYPE_INT, USAGE_CLASS, given ? counts[i] : 0, given ? arrays[i] : nullptr, &c);
        if (r == 0) {
            c->referrers = static_cast<name_entry **>(malloc(sizeof(name_entry *)));
            if (!c->referrers) {
                // The array is detached before the record is freed, because the loop below drops
                // arrays[i] itself and the block would otherwise be freed twice.
                c->data = nullptr;
                free_entry_record(c);
                r = ERR_NO_MEMORY;
            }
        }
        if (r) {
            // Dropping starts at i, since earlier arrays belong to classes already placed. If
            // class 2 of 4 fails, arrays 2 and 3 are freed while classes 0 and 1 stay.
            for (int j = i; given && j < n; j++)
                drop_block(arrays[j]);
            return r;
        }
        if (given)
            scratch_release(&command_scratch, arrays[i]);
        c->referrers[0] = frame;
        c->ref_count = 1;
        // The slot is filled before the count grows, so the count does not cover an unset slot.
        members[frame->count] = c;
        frame->count++;
    }
    forget_name_index(frame);
    return 0;
}

}  // namespace

int create_cldata_classes(root_handle root, const char *path, int n, const char *prefix,
                          const int *counts, int **arrays)
{
    bool given = counts && arrays;
    auto drop_arrays = [&] {
        for (int i = 0; given && i < n; i++)
            drop_block(arrays[i]);
    };
    // With a negative n there are no arrays to drop, so a plain return is enough.
    if (n < 0)
        return ERR_BAD_PARAMETERS;
    if (check_name_free(root, path) != 0) {
        drop_arrays();
        return ERR_ENTRY_EXISTS;
    }
    name_entry **members = static_cast<name_entry **>(
        scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(n) * sizeof(name_entry *)));
    if (!members) {
        drop_arrays();
        return ERR_NO_MEMORY;
    }
    name_entry *frame = nullptr;
    // The frame goes in with count 0 although its array has n slots; place_numbered_classes raises
    // the count as it fills them. Should that run fail, the frame stays with the classes it has.
    int r = insert_entry(root, path, TYPE_FRAME, USAGE_CLDATA, 0, members, &frame);
    if (r) {
        scratch_free_all(&command_scratch, members);
        drop_arrays();
        return r;
    }
    return place_numbered_classes(frame, n, prefix, counts, arrays, SIZE_MAX);
}

int append_cldata_classes(root_handle root, const char *path, int n, const char *prefix,
                          const int *counts, int **arrays)
{
    bool given = counts && arrays;
    auto drop_arrays = [&] {
        for (int i = 0; given && i < n; i++)
            drop_block(arrays[i]);
    };
    name_entry *frame = nullptr;
    int r = find_entry(root, path, &frame);
    if (r == 0 && (frame->type != TYPE_FRAME || frame->usage != USAGE_CLDATA))
        r = ERR_TYPE_OR_USAGE;
    if (r == 0 && n < 0)
        r = ERR_BAD_PARAMETERS;
    if (r) {
        drop_arrays();
        return r;
    }
    // A frame without an array counts as empty whatever its count says, and the count is set to
    // match once the array has grown.
    const int held = frame->data ? frame->count : 0;
    // This must precede the realloc: with an empty frame the size would be 0, and realloc may then
    // return null, which would read as lack of memory.
    if (n == 0)
        return 0;
    // Written as a subtraction because held + n could itself overflow an int.
    if (n > INT_MAX - held) {
        drop_arrays();
        return ERR_NO_MEMORY;
    }
    void *grown = realloc(frame->data, (static_cast<size_t>(held) + static_cast<size_t>(n)) * sizeof(name_entry *));
    // A failed realloc leaves the old block valid, so the frame keeps its members unchanged.
    if (!grown) {
        drop_arrays();
        return ERR_NO_MEMORY;
    }
    frame->data = grown;
    frame->count = held;
    // A class's full name is the frame's path, ".", and its own name.
    const size_t path_length = strlen(path) + 1;
    // The test guards the unsigned subtraction from wrapping. A path of 10 characters leaves
    // max_path_length - 11 for the class name; a path that fills the limit leaves 0, and the first
    // class is then refused, as its number takes at least one character.
    const size_t room = path_length < size_t{max_path_length} ? size_t{max_path_length} - path_length : 0;
    return place_numbered_classes(frame, n, prefix, counts, arrays, room);
}

}  // namespace ril
