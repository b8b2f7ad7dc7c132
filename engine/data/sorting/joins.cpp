// sort, ijoin, join, joinind and uniq: key-based record operations over the
// one record comparison and the one quicksort scheme.
#include "data/sorting/joins.h"

#include <limits.h>
#include <string.h>

#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "data/data_words.h"
#include "data/frames/data_frame.h"
#include "data/frames/numeric_text.h"
#include "data/sorting/sorting.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace_commands.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// A vector field of the frame holds fewer than `records` items.
bool has_short_field(const data_frame &frame, int records)
{
    for (int k = 0; k < frame.count(); k++) {
        if (is_int_float_or_string(frame.fields[k]->type) && frame.fields[k]->count < records)
            return true;
    }
    return false;
}

// Fields of one frame may have been grown apart (a field shared with another
// frame and appended to there); reading such a frame by its first field's
// length would run past the shorter ones.
int check_field_lengths(const data_frame &frame, int records)
{
    return has_short_field(frame, records) ? ERR_LENGTH_MISMATCH : 0;
}

// The two key frames of a join: their field counts and types must agree.
int get_key_frames(root_handle root, const char *k1, const char *k2, data_frame &first,
                   data_frame &second)
{
    int code = open_data_frame(root, k1, 0, first);
    if (code < 0)
        return code;
    code = open_data_frame(root, k2, 0, second);
    if (code < 0)
        return code;
    if (first.count() != second.count() || first.count() == 0)
        return ERR_KEY_COUNT;
    for (int k = 0; k < first.count(); k++) {
        if (first.fields[k]->type != second.fields[k]->type)
            return ERR_DATA_TYPES;
    }
    code = check_field_lengths(first, first.records);
    if (code == 0)
        code = check_field_lengths(second, second.records);
    return code;
}

std::vector<int32_t> record_numbers(int n)
{
    std::vector<int32_t> records(static_cast<size_t>(n > 0 ? n : 0));
    for (int r = 0; r < n; r++)
        records[static_cast<size_t>(r)] = r;
    return records;
}

int sort_by_keys(const data_frame &keys, std::vector<int32_t> &records, int direction)
{
    return sort_records(keys.fields.data(), keys.count(), records.data(), 0,
                        static_cast<int>(records.size()) - 1, direction);
}

// The two key frames of a join and their record numbers, in ascending key
// order unless the frames are taken as already sorted.
struct key_order {
    data_frame first;
    data_frame second;
    std::vector<int32_t> r1;
    std::vector<int32_t> r2;
};

int get_key_order(root_handle root, const char *k1, const char *k2, bool sort, key_order &out)
{
    int code = get_key_frames(root, k1, k2, out.first, out.second);
    if (code != 0)
        return code;
    out.r1 = record_numbers(out.first.records);
    out.r2 = record_numbers(out.second.records);
    if (!sort)
        return 0;
    if (sort_by_keys(out.first, out.r1, 1) != 0 || sort_by_keys(out.second, out.r2, 1) != 0)
        return ERR_NO_MEMORY;
    return 0;
}

// Compares the key of sorted record i of the first frame with that of sorted
// record j of the second.
int compare_keys(const key_order &keys, size_t i, size_t j)
{
    return compare_records(keys.first.fields.data(), keys.second.fields.data(), keys.first.count(), keys.r1[i],
                           keys.r2[j]);
}

// Matched record numbers, the first frame's in `first`.
struct join_pairs {
    std::vector<int32_t> first;
    std::vector<int32_t> second;

    int add(int32_t a, int32_t b)
    {
        if (first.size() >= static_cast<size_t>(INT_MAX))
            return ERR_NO_MEMORY;
        first.push_back(a);
        second.push_back(b);
        return 0;
    }
    int count() const { return static_cast<int>(first.size()); }
    int sort_by_first()
    {
        return sort_int_pairs(first.data(), second.data(), 0, count() - 1);
    }
};

struct output_field {
    name_entry *source;
    void *data;
};

// Gathers the fields of one side of a join for the output. 0 or a negative code.
int gather_side(root_handle root, const char *frame_path, int key_records,
                const std::vector<int32_t> &records, std::vector<output_field> &out)
{
    if (!frame_path)
        return 0;
    data_frame frame;
    int code = open_data_frame(root, frame_path, 0, frame);
    if (code < 0)
        return code;
    if (has_short_field(frame, key_records))
        return ERR_KEY_LENGTH;
    for (int k = 0; k < frame.count(); k++) {
        void *data = nullptr;
        code = gather_records(frame.fields[k], records, &data);
        if (code != 0)
            return code;
        out.push_back({frame.fields[k], data});
    }
    return 0;
}

// The output of ijoin and join: the pairs in order of the first record
// numbers, counted in a message; the fields of d1 at the first record numbers
// of the pairs, then those of d2 at the second ones.
int build_join_output(root_handle root, const char *d1, const char *d2, const char *target,
                      const key_order &keys, join_pairs &pairs, const char *label)
{
    if (pairs.sort_by_first() != 0)
        return ERR_NO_MEMORY;
    msg_printf(" %s matches: %d", label, pairs.count());
    std::vector<output_field> fields;
    int code = gather_side(root, d1, keys.first.records, pairs.first, fields);
    if (code != 0)
        return code;
    code = gather_side(root, d2, keys.second.records, pairs.second, fields);
    if (code != 0)
        return code;
    code = create_data_frame(root, target);
    if (code < 0)
        return code;
    for (const output_field &field : fields) {
        code = insert_field(root, target, field.source->name, field.source->type,
                            field.source->usage, pairs.count(), field.data);
        if (code < 0)
            return code;
    }
    return 0;
}

// What a merge of the two sorted key orders does after a match.
enum class after_match { step_both, step_second, stop };

// Walks the two sorted key orders side by side, pairing records of equal keys.
int merge_matches(const key_order &keys, after_match step, join_pairs &pairs)
{
    size_t i = 0;
    size_t j = 0;
    while (i < keys.r1.size() && j < keys.r2.size()) {
        int c = compare_keys(keys, i, j);
        if (c < 0) {
            i++;
        } else if (c > 0) {
            j++;
        } else {
            if (pairs.add(keys.r1[i], keys.r2[j]) != 0)
                return ERR_NO_MEMORY;
            if (step == after_match::stop)
                break;
            if (step == after_match::step_both)
                i++;
            j++;
        }
    }
    return 0;
}

// Calls match(i, j) (0 or a code) for every sorted record i of the first
// frame and every sorted record j of the second that has an equal key; s
// marks where the scan of the next record starts, from the beginning again
// each time when restart is set.
template <class Match>
int scan_matches(const key_order &keys, bool restart, Match match)
{
    size_t s = 0;
    for (size_t i = 0; i < keys.r1.size(); i++) {
        if (restart)
            s = 0;
        for (size_t j = s; j < keys.r2.size(); j++) {
            int c = compare_keys(keys, i, j);
            if (c < 0)
                break;
            if (c > 0) {
                s = j + 1;
                continue;
            }
            int code = match(i, j);
            if (code != 0)
                return code;
        }
    }
    return 0;
}

int ijoin_body(root_handle root, const char *d1, const char *d2, const char *k1, const char *k2,
               const char *target)
{
    key_order keys;
    int code = get_key_order(root, k1, k2, true, keys);
    if (code != 0)
        return code;
    join_pairs pairs;
    code = merge_matches(keys, after_match::step_both, pairs);
    if (code != 0)
        return code;
    return build_join_output(root, d1, d2, target, keys, pairs, "Index join");
}

// Every record of the first frame paired with every record of the second
// that has an equal key.
int join_body(root_handle root, const char *d1, const char *d2, const char *k1, const char *k2,
              const char *target, int ordered)
{
    key_order keys;
    int code = get_key_order(root, k1, k2, !ordered, keys);
    if (code != 0)
        return code;
    join_pairs pairs;
    code = scan_matches(keys, false, [&](size_t i, size_t j) {
        return pairs.add(keys.r1[i], keys.r2[j]);
    });
    if (code != 0)
        return code;
    return build_join_output(root, d1, d2, target, keys, pairs, "Join");
}

int joinind_body(root_handle root, const char *k1, const char *k2, const char *cldata, int first_only)
{
    key_order keys;
    int code = get_key_order(root, k1, k2, true, keys);
    if (code != 0)
        return code;

    // Each record of k2 pairs with the first record of k1 that has its key in
    // sorted order; the later equal records of k1 get none.
    join_pairs pairs;
    code = merge_matches(keys, first_only ? after_match::stop : after_match::step_second, pairs);
    if (code != 0)
        return code;
    if (pairs.sort_by_first() != 0)
        return ERR_NO_MEMORY;
    code = create_cldata(root, cldata);
    if (code < 0)
        return code;
    code = insert_class_copy(root, cldata, "0", pairs.first);
    if (code != 0)
        return code;
    return insert_class_copy(root, cldata, "1", pairs.second);
}

bool has_nan_key(const data_frame &keys)
{
    for (int k = 0; k < keys.count(); k++) {
        const name_entry *field = keys.fields[k];
        if (field->type != TYPE_FLOAT)
            continue;
        const float *values = static_cast<const float *>(field->data);
        for (int r = 0; r < keys.records; r++) {
            if (values[r] != values[r])
                return true;
        }
    }
    return false;
}

int joinind_full_body(root_handle root, const char *k1, const char *k2, const char *cldata)
{
    key_order keys;
    int code = get_key_order(root, k1, k2, true, keys);
    if (code != 0)
        return code;

    // The scan of each sorted k1 record from the start of the sorted k2
    // records passes the smaller keys, collects the equal ones and stops at
    // the first greater one. The first vector is sorted too, so the passed
    // part only grows and the scan may start where the previous one passed
    // to. NaN keys compare equal to everything, which breaks that order: then
    // every scan starts from the beginning.
    bool restart = has_nan_key(keys.first) || has_nan_key(keys.second);
    std::vector<std::vector<int32_t>> matches(keys.r1.size());
    scan_matches(keys, restart, [&](size_t i, size_t j) {
        matches[static_cast<size_t>(keys.r1[i])].push_back(keys.r2[j]);
        return 0;
    });
    code = create_cldata(root, cldata);
    if (code < 0)
        return code;
    for (size_t r = 0; r < matches.size(); r++) {
        std::vector<int32_t> &list = matches[r];
        if (sort_ints(list.data(), 0, static_cast<int>(list.size()) - 1) != 0)
            return ERR_NO_MEMORY;
        code = insert_class_copy(root, cldata, c_format("%d", static_cast<int>(r)).c_str(), list);
        if (code < 0)
            return code;
    }
    return 0;
}

int sort_body(root_handle root, const char *key_frame, const char *data_path, const char *target,
              int direction)
{
    data_frame keys;
    int code = open_data_frame(root, key_frame, 0, keys);
    if (code != 0)
        return code;
    if (strcmp(data_path, target) != 0) {
        code = copy_data_frame(root, data_path, target);
        if (code != 0)
            return code;
        // The copy may have grown a frame the key frame lives in: look again.
        code = open_data_frame(root, key_frame, 0, keys);
        if (code != 0)
            return code;
    }
    int n = keys.records;
    data_frame out;
    code = open_data_frame(root, target, 0, out);
    if (code != 0)
        return code;
    if (out.records != n)
        return ERR_KEY_LENGTH;
    if (n <= 0)
        return 0;
    code = check_field_lengths(keys, n);
    if (code != 0)
        return code;

    std::vector<int32_t> records = record_numbers(n);
    if (sort_by_keys(keys, records, direction) != 0)
        return ERR_NO_MEMORY;
    return reorder_fields(out.fields.data(), out.count(), records.data(), n);
}

// Equal by value (ints and floats) or by text (strings) in every field.
bool same_key(const data_frame &frame, int a, int b)
{
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *field = frame.fields[k];
        switch (field->type) {
        case TYPE_INT:
            if (static_cast<const int32_t *>(field->data)[a] != static_cast<const int32_t *>(field->data)[b])
                return false;
            break;
        case TYPE_FLOAT:
            if (!(static_cast<const float *>(field->data)[a] == static_cast<const float *>(field->data)[b]))
                return false;
            break;
        case TYPE_STRING: {
            const char *x = static_cast<char *const *>(field->data)[a];
            const char *y = static_cast<char *const *>(field->data)[b];
            if (strcmp(x ? x : "", y ? y : "") != 0)
                return false;
            break;
        }
        default:
            break;
        }
    }
    return true;
}

std::string value_text(const name_entry *field, int record)
{
    switch (field->type) {
    case TYPE_INT:
        return c_format("%d", static_cast<const int32_t *>(field->data)[record]);
    case TYPE_FLOAT:
        return c_format("%5.3f", static_cast<double>(static_cast<const float *>(field->data)[record]));
    case TYPE_STRING: {
        const char *text = static_cast<char *const *>(field->data)[record];
        return text ? text : "";
    }
    default:
        return std::string();
    }
}

// The class name of group g whose first record is `record`: the values of the
// record, each after its field's name, until the name would pass 40
// characters; then "_" and the group number end it.
std::string uniq_class_name(const data_frame &frame, int record, int group, int flags)
{
    if (flags & UNIQ_AUTO_NAMES)
        return c_format("%d", group);
    std::string name;
    for (int k = 0; k < frame.count(); k++) {
        const name_entry *field = frame.fields[k];
        const char *member = field->name ? field->name : "";
        std::string value = value_text(field, record);
        if (name.size() + strlen(member) + value.size() > 40) {
            name += c_format("_%d", group);
            break;
        }
        if (!(flags & UNIQ_NO_FIELD_NAMES))
            name += member;
        for (char &c : value) {
            if (c == '.')
                c = '_';
        }
        if (!name.empty())
            name += '_';
        name += value;
    }
    return name;
}

int uniq_body(root_handle root, const char *frame_path, const char *cldata, int flags)
{
    data_frame frame;
    int code = open_data_frame(root, frame_path, 0, frame);
    if (code != 0)
        return code;
    if (frame.count() == 0)
        return ERR_NOT_A_FRAME;
    int n = frame.records;
    code = check_field_lengths(frame, n);
    if (code != 0)
        return code;
    std::vector<int32_t> records = record_numbers(n);
    if (sort_by_keys(frame, records, 1) != 0)
        return ERR_NO_MEMORY;

    std::vector<size_t> group_starts;
    for (size_t p = 0; p < records.size(); p++) {
        if (group_starts.empty() || !same_key(frame, records[group_starts.back()], records[p]))
            group_starts.push_back(p);
    }
    code = create_cldata(root, cldata);
    if (code != 0)
        return code;
    for (size_t g = 0; g < group_starts.size(); g++) {
        size_t begin = group_starts[g];
        size_t end = g + 1 < group_starts.size() ? group_starts[g + 1] : records.size();
        std::vector<int32_t> members(records.begin() + static_cast<std::ptrdiff_t>(begin),
                                     records.begin() + static_cast<std::ptrdiff_t>(end));
        if (sort_ints(members.data(), 0, static_cast<int>(members.size()) - 1) != 0)
            return ERR_NO_MEMORY;
        std::string name = uniq_class_name(frame, records[begin], static_cast<int>(g), flags);
        code = insert_class_copy(root, cldata, name.c_str(), members);
        if (code != 0)
            return code;
    }
    return 0;
}

}  // namespace

int join_frames(root_handle root, const char *d1, const char *d2, const char *k1, const char *k2,
                const char *target, int ordered)
{
    return join_body(root, d1, d2, k1, k2, target, ordered);
}

// ---- Handlers of the module's words ------------------------------------------

// Copies -d to -dout (unless they are the same text: then in place) and
// reorders the records of -dout by the key frame -k, ascending or with
// -desc descending.
int cmd_sort(const module_call &call, const command_args &a)
{
    return sort_body(call.root, a.text("-k"), a.text("-d"), a.text("-dout"), a.integer("-desc"));
}

// One-to-one join: every record pairs with at most one of the other frame.
int cmd_ijoin(const module_call &call, const command_args &a)
{
    return ijoin_body(call.root, a.text("-d1"), a.text("-d2"), a.text("-k1"), a.text("-k2"),
                      a.text("-dout"));
}

int cmd_join(const module_call &call, const command_args &a)
{
    return join_frames(call.root, a.text("-d1"), a.text("-d2"), a.text("-k1"), a.text("-k2"),
                       a.text("-dout"), a.integer("-ordered"));
}

// The paired record numbers as classes "0" (of -k1) and "1" (of -k2); with
// -full one class per record of -k1 ("0", "1", ...) holding the matching
// records of -k2.
int cmd_joinind(const module_call &call, const command_args &a)
{
    if (a.integer("-full"))
        return joinind_full_body(call.root, a.text("-k1"), a.text("-k2"), a.text("-cout"));
    return joinind_body(call.root, a.text("-k1"), a.text("-k2"), a.text("-cout"),
                        a.integer("-first"));
}

// One class per distinct key of the records of -d.
int cmd_uniq(const module_call &call, const command_args &a)
{
    return uniq_body(call.root, a.text("-d"), a.text("-cout"),
                     a.integer("-auto") | a.integer("-nofld"));
}

}  // namespace ril
