// cldind, clcomb, bin and pickrec: class data against the records of a
// data frame.

#include <limits.h>
#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/frames/numeric_text.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// Label of each record: the 1-based number of the last class holding it.
std::vector<int32_t> class_labels(const class_data &cldata, int records)
{
    std::vector<int32_t> labels(static_cast<size_t>(records), 0);
    for (int i = 0; i < cldata.count(); i++) {
        const int32_t *items = cldata.items(i);
        for (int k = 0; k < cldata.size(i); k++)
            labels[static_cast<size_t>(items[k])] = i + 1;
    }
    return labels;
}

int insert_int_field(root_handle root, const char *frame, const char *name,
                     const std::vector<int32_t> &values)
{
    int32_t *copy = nullptr;
    int code = scratch_ints(values, &copy);
    if (code != 0)
        return code;
    code = insert_field(root, frame, name, TYPE_INT, USAGE_FIELD, static_cast<int>(values.size()),
                        copy);
    if (code != 0)
        scratch_free_all(&command_scratch, copy);
    return code;
}

int label_field(root_handle root, const char *c, const char *d, const char *fout)
{
    class_data classes;
    data_frame frame;
    int code = open_class_data(root, c, classes);
    if (code != 0)
        return code;
    code = open_data_frame(root, d, frame_has_fields | frame_covers, frame);
    if (code != 0)
        return code;
    code = check_class_elements(classes, frame.records);
    if (code != 0)
        return code;
    std::vector<int32_t> labels = class_labels(classes, frame.records);
    code = create_parent_frames(root, fout, USAGE_DATA);
    if (code < 0)
        return code;
    return insert_int_field(root, nullptr, fout, labels);
}

struct combine_outputs {
    const char *cout;
    const char *dout;
    const char *lout;
    bool binary;
};

int combine_groupings(root_handle root, const char *d, const char *c1, const char *c2,
                      const combine_outputs &out)
{
    class_data first;
    class_data second;
    data_frame frame;
    int code = open_class_data(root, c1, first);
    if (code != 0)
        return code;
    code = open_class_data(root, c2, second);
    if (code != 0)
        return code;
    code = open_data_frame(root, d, frame_has_fields | frame_covers, frame);
    if (code != 0)
        return code;
    if ((code = check_class_elements(first, frame.records)) != 0 ||
        (code = check_class_elements(second, frame.records)) != 0)
        return code;
    std::vector<int32_t> labels = class_labels(first, frame.records);
    std::vector<name_entry *> columns(second.classes.data(), second.classes.data() + second.count());

    if (out.dout && (code = create_data_frame(root, out.dout)) < 0)
        return code;
    if (out.cout && (code = create_cldata(root, out.cout)) < 0)
        return code;
    if (out.lout && (code = create_data_frame(root, out.lout)) < 0)
        return code;

    std::vector<int32_t> table;
    std::vector<int32_t> list;
    for (const name_entry *column : columns) {
        table.assign(static_cast<size_t>(first.count()), 0);
        list.clear();
        int32_t unlabelled = 0;
        const int32_t *records = static_cast<const int32_t *>(column->data);
        for (int k = 0; k < column->count; k++) {
            int32_t label = labels[static_cast<size_t>(records[k])];
            if (label == 0) {
                unlabelled++;
                continue;
            }
            int32_t &cell = table[static_cast<size_t>(label - 1)];
            cell = out.binary ? 1 : cell + 1;
            list.push_back(label - 1);
        }
        if (out.cout && (code = insert_class_copy(root, out.cout, column->name, list)) < 0)
            return code;
        if (out.dout && (code = insert_int_field(root, out.dout, column->name, table)) < 0)
            return code;
        if (out.lout &&
            (code = insert_int_field(root, out.lout, column->name, {unlabelled})) < 0)
            return code;
    }
    return 0;
}

// The scan of a class name for the missing-data suffix: each "_" is tested
// by `matches` on the text after it, and the scan goes on two characters
// after that "_" (so the character right after a "_" is never itself
// tested), stopping at the end of the name.
template <typename Test>
bool has_code_suffix(const char *name, Test matches)
{
    size_t length = strlen(name);
    size_t p = 0;
    while (p < length) {
        if (name[p] == '_') {
            if (matches(name + p + 1))
                return true;
            p += 2;
        } else {
            p += 1;
        }
    }
    return false;
}

int32_t truncated_code(double code)
{
    if (std::isnan(code))
        return 0;
    if (code >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (code <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(code);
}

int indicator_fields(root_handle root, const char *d, const char *c, const char *dout,
                     const char *prefix, const char *code_text)
{
    double code_value = code_text ? text_to_double(code_text) : 0.0;
    data_frame frame;
    class_data classes;
    int code = open_data_frame(root, d, frame_covers, frame);
    if (code != 0)
        return code;
    code = open_class_data(root, c, classes);
    if (code != 0)
        return code;
    std::vector<name_entry *> members(classes.classes.data(), classes.classes.data() + classes.count());
    if (check_name_free(root, dout) == 0 && (code = create_data_frame(root, dout)) != 0)
        return code;
    if (frame.count() == 0)
        return ERR_NO_FIELDS;
    const int n = frame.records;
    if (n == 0)
        return ERR_LENGTH_MISMATCH;

    std::vector<std::vector<int32_t>> indicators(members.size());
    for (size_t i = 0; i < members.size(); i++) {
        indicators[i].assign(static_cast<size_t>(n), 0);
        const int32_t *records = static_cast<const int32_t *>(members[i]->data);
        for (int k = 0; k < members[i]->count; k++) {
            if (records[k] < 0 || records[k] >= n)
                return ERR_CLASS_INDEX;
            indicators[i][static_cast<size_t>(records[k])] = 1;
        }
    }

    size_t code_length = code_text ? strlen(code_text) : 0;
    auto is_code = [&](const char *rest) { return strcmp(rest, code_text) == 0; };
    auto begins_with_code = [&](const char *rest) { return strncmp(rest, code_text, code_length) == 0; };
    if (code_text) {
        for (const name_entry *member : members) {
            if (!has_code_suffix(member->name, is_code))
                continue;
            // Its records were checked with the indicators above.
            const int32_t *records = static_cast<const int32_t *>(member->data);
            int32_t stored = truncated_code(code_value);
            for (int k = 0; k < member->count; k++) {
                for (std::vector<int32_t> &field : indicators)
                    field[static_cast<size_t>(records[k])] = stored;
            }
            break;
        }
    }

    for (size_t i = 0; i < members.size(); i++) {
        if (code_text && has_code_suffix(members[i]->name, begins_with_code))
            continue;
        std::string name = prefix ? std::string(prefix) + "_" + std::to_string(i) : members[i]->name;
        code = insert_int_field(root, dout, name.c_str(), indicators[i]);
        if (code != 0)
            return code;
    }
    return 0;
}

int pick_records(root_handle root, const char *d, const char *c, const char *dout)
{
    data_frame frame;
    class_data classes;
    int code = open_data_frame(root, d, frame_covers, frame);
    if (code < 0)
        return code;
    code = open_class_data(root, c, classes);
    if (code < 0)
        return code;
    code = check_class_elements(classes, frame.records);
    if (code != 0)
        return code;
    std::vector<int32_t> list;
    for (int i = 0; i < classes.count(); i++)
        list.insert(list.end(), classes.items(i), classes.items(i) + classes.size(i));
    return copy_records_to_frame(root, frame, dout, list);
}

}  // namespace

// An int field at -fout: the 1-based number of the last class of -c holding
// each record of -d, 0 for none.
int cmd_cldind(const module_call &call, const command_args &a)
{
    return label_field(call.root, a.text("-c"), a.text("-d"), a.text("-fout"));
}

// The -c1 labels of the records of -d counted per class of -c2: -dout (one
// int field per class of -c2, one record per class of -c1; 0/1 with -bin),
// -cout (per class of -c2 the 0-based -c1 class of each labelled record) and
// -lout (per class of -c2 the records no -c1 class holds). Outputs not given
// are skipped.
int cmd_clcomb(const module_call &call, const command_args &a)
{
    return combine_groupings(call.root, a.text("-d"), a.text("-c1"), a.text("-c2"),
                             combine_outputs{a.text("-cout"), a.text("-dout"), a.text("-lout"),
                                             a.integer("-bin") != 0});
}

// One 0/1 int field per class of -c into -dout (made when missing), named
// "<-pre>_<class number>" or by the class; with -md, the records of the class
// named "..._<code>" get the code in every field and that class gets no field.
int cmd_bin(const module_call &call, const command_args &a)
{
    return indicator_fields(call.root, a.text("-d"), a.text("-c"), a.text("-dout"), a.text("-pre"),
                            a.text("-md"));
}

// The records of -d listed by the classes of -c, in class order with
// repeats, as the new data frame -dout.
int cmd_pickrec(const module_call &call, const command_args &a)
{
    return pick_records(call.root, a.text("-d"), a.text("-c"), a.text("-dout"));
}

}  // namespace ril
