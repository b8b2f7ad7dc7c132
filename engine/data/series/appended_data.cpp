// attchdat: the records of one data frame appended behind those of another.
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "data/frames/class_access.h"
#include "data/data_words.h"
#include "data/frames/data_frame.h"
#include "data/series/generated_data.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/namespace_commands.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

size_t item_size(int type)
{
    return type == TYPE_STRING ? sizeof(char *) : 4;
}

// Field pairs by position: same count, same vector types; the target's
// fields all of one length.
int check_field_pairs(const data_frame &target, const data_frame &source)
{
    if (target.count() != source.count() || target.count() == 0)
        return ERR_LENGTH_MISMATCH;
    for (int k = 0; k < target.count(); k++) {
        if (target.fields[k]->type != source.fields[k]->type)
            return ERR_DATA_TYPES;
    }
    for (int k = 0; k < target.count(); k++) {
        if (!is_int_float_or_string(target.fields[k]->type))
            return ERR_NOT_BASIC_TYPE;
        if (target.fields[k]->count != target.records)
            return ERR_LENGTH_MISMATCH;
    }
    return 0;
}

// The target's fields grow in place, so every data frame that holds one of
// them sees the new length. A frame that also holds fields that do not grow
// would be left with fields of unequal length.
int check_shared_fields(const name_entry *target_frame, const data_frame &target)
{
    std::vector<const name_entry *> growing(target.fields.begin(), target.fields.end());
    std::sort(growing.begin(), growing.end());
    for (const name_entry *field : target.fields) {
        for (int r = 0; r < field->ref_count; r++) {
            const name_entry *frame = field->referrers[r];
            if (frame == target_frame || frame->type != TYPE_FRAME || frame->usage != USAGE_DATA)
                continue;
            name_entry *const *members = static_cast<name_entry *const *>(frame->data);
            for (int m = 0; m < frame->count; m++) {
                if (!std::binary_search(growing.begin(), growing.end(), members[m]))
                    return ERR_LENGTH_MISMATCH;
            }
        }
    }
    return 0;
}

// The grown vectors, built aside so that a failure leaves the frames as they
// were. String items of the target move into the new vector; those of the
// source are copied.
struct grown_vector {
    void *data = nullptr;
    int type = 0;
};

void discard_grown(std::vector<grown_vector> &grown, int old_count, int total)
{
    for (grown_vector &g : grown) {
        if (g.type == TYPE_STRING && g.data) {
            char **texts = static_cast<char **>(g.data);
            for (int i = old_count; i < total; i++)
                free(texts[i]);
        }
        free(g.data);
    }
    grown.clear();
}

int build_grown_vector(const name_entry *target, const name_entry *source, int old_count,
                       int source_count, int total, grown_vector &out)
{
    out.type = target->type;
    size_t size = item_size(target->type);
    out.data = calloc(static_cast<size_t>(total), size);
    if (!out.data)
        return ERR_NO_MEMORY;
    char *bytes = static_cast<char *>(out.data);
    if (old_count > 0)
        memcpy(bytes, target->data, static_cast<size_t>(old_count) * size);
    if (target->type != TYPE_STRING) {
        if (source_count > 0)
            memcpy(bytes + static_cast<size_t>(old_count) * size, source->data,
                   static_cast<size_t>(source_count) * size);
        return 0;
    }
    char **texts = static_cast<char **>(out.data);
    char *const *from = static_cast<char *const *>(source->data);
    for (int i = 0; i < source_count; i++) {
        if (!from[i])
            continue;
        texts[old_count + i] = strdup(from[i]);
        if (!texts[old_count + i])
            return ERR_NO_MEMORY;
    }
    return 0;
}

int append_records(const data_frame &target, const data_frame &source)
{
    int old_count = target.records;
    int source_count = source.records;  // taken before anything grows
    long long total = static_cast<long long>(old_count) + source_count;
    if (total == 0)
        return 0;
    if (total > INT_MAX)
        return ERR_NO_MEMORY;
    std::vector<grown_vector> grown(target.fields.size());
    for (size_t k = 0; k < target.fields.size(); k++) {
        int code = build_grown_vector(target.fields[k], source.fields[k], old_count, source_count,
                                      static_cast<int>(total), grown[k]);
        if (code != 0) {
            discard_grown(grown, old_count, static_cast<int>(total));
            return code;
        }
    }
    // Every vector is ready: nothing below can fail.
    for (size_t k = 0; k < target.fields.size(); k++) {
        name_entry *field = target.fields[k];
        free(field->data);
        field->data = grown[k].data;
        field->count = static_cast<int>(total);
    }
    return 0;
}

}  // namespace

int append_frame_records(root_handle root, const char *target_path, const char *source_path)
{
    if (check_name_free(root, target_path) == 0)
        return copy_data_frame(root, source_path, target_path);
    data_frame target;
    int code = open_data_frame(root, target_path, frame_covers, target);
    if (code != 0)
        return code;
    data_frame source;
    code = open_data_frame(root, source_path, frame_covers, source);
    if (code != 0)
        return code;
    code = check_field_pairs(target, source);
    if (code != 0)
        return code;
    name_entry *target_frame = nullptr;
    find_entry(root, target_path, &target_frame);
    code = check_shared_fields(target_frame, target);
    if (code != 0)
        return code;
    return append_records(target, source);
}

int cmd_attchdat(const module_call &call, const command_args &a)
{
    return append_frame_records(call.root, a.text("-dout"), a.text("-d"));
}

}  // namespace ril
