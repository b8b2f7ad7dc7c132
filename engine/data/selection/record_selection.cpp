// expr and selrec: an expression's values as a field, and the records an
// expression selects as a new data frame.
#include "data/selection/record_selection.h"

#include <new>
#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "kernel/expression/expression.h"
#include "kernel/namespace/frames.h"
#include "kernel/interpreter/messages.h"
#include "kernel/namespace/namespace.h"
#include "kernel/namespace/typed_vectors.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// A field that belongs to a data frame must keep the frame's record count:
// records loops read every field of a frame up to its first field's length.
int check_frames_allow_length(const name_entry *field, int count)
{
    // A field can belong to several frames, so each entry that refers to it is examined, and those
    // that are not data frames are passed over.
    for (int r = 0; r < field->ref_count; r++) {
        const name_entry *frame = field->referrers[r];
        if (frame->usage != USAGE_DATA)
            continue;
        // The data of a frame is an array of pointers to its field entries.
        name_entry *const *members = static_cast<name_entry *const *>(frame->data);
        for (int k = 0; k < frame->count; k++) {
            // The field itself is skipped because its length is about to change; the others must
            // already have the new length. In a frame of a and b with 100 records, giving a single
            // value to a fails on b. A field alone in its frame may take any length.
            if (members[k] == field || members[k]->count == count)
                continue;
            note_error_detail(ERR_LENGTH_MISMATCH,
                              std::string("Field ") + field->name + " lies in frame " + frame->name + " of " +
                                  count_text(members[k]->count, "record") + ", and the expression gives " +
                                  count_text(count, "value") + ": a field holds one value per record of its frame");
            return ERR_LENGTH_MISMATCH;
        }
    }
    return 0;
}

int replace_existing_field(root_handle root, const std::string &target, int type, int count,
                           void *data)
{
    name_entry *entry = nullptr;
    int code = find_entry(root, target.c_str(), &entry);
    if (code != 0)
        return code;
    // Only a plain field of int, float or string items may be overwritten, so an expression cannot
    // replace a frame or class data that has the target's name.
    if (entry->usage != USAGE_FIELD || !is_int_float_or_string(entry->type))
        return ERR_TYPE_OR_USAGE;
    // The length check comes before the replacement, so on a mismatch the old values remain and
    // the new vector still belongs to the caller.
    code = check_frames_allow_length(entry, count);
    if (code != 0)
        return code;
    return replace_field_data(root, target.c_str(), type, count, data);
}

}  // namespace

int select_records(root_handle root, const char *source, const char *target,
                   const char *expression, int verbose)
{
    data_frame frame;
    int code = open_data_frame(root, source, frame_has_fields | frame_covers, frame);
    if (code != 0)
        return code;
    const long n = frame.records;
    // With no records the answer is 0 at once: the expression is not evaluated and no target is
    // created.
    if (n == 0)
        return 0;

    int type = 0;
    int m = 0;
    void *data = nullptr;
    code = eval_expression_vector(root, expression, &type, &m, &data, verbose, nullptr);
    if (code < 0)
        return code;
    // From here on the result vector belongs to this function, so each way out must free it.
    if (type != TYPE_INT) {
        free_result_vector(type, m, data);
        return ERR_EXPR_NOT_BOOLEAN;
    }
    // One value per record is expected, or a single value that decides for all records at once.
    if (m != n && m != 1) {
        free_result_vector(type, m, data);
        msg_printf(" Num of records in selection (%ld) != in expression (%ld)", n,
                   static_cast<long>(m));
        return ERR_EXPR_LENGTHS_DIFFER;
    }

    // Holds the indices of the chosen records in ascending order. A value selects its record only
    // when it is above zero: 1, 0, 2, -1, 1 gives 0, 2, 4.
    std::vector<int32_t> selected;
    const int32_t *values = static_cast<const int32_t *>(data);
    try {
        // A single positive value selects every record, and zero or a negative one selects none.
        // For a frame of one record both branches give the same result.
        if (m == 1) {
            if (values[0] > 0) {
                selected.resize(static_cast<size_t>(n));
                for (int32_t i = 0; i < n; i++)
                    selected[static_cast<size_t>(i)] = i;
            }
        } else {
            for (int32_t i = 0; i < n; i++) {
                if (values[i] > 0)
                    selected.push_back(i);
            }
        }
    } catch (const std::bad_alloc &) {
        // Growing the index list can throw; the expression's vector is a raw pointer that no
        // destructor frees, so it is released before the exception goes on.
        free_result_vector(type, m, data);
        throw;
    }
    free_result_vector(type, m, data);

    msg_printf(" Total of %ld records selected from %ld", static_cast<long>(selected.size()), n);
    // An empty selection is not an error, but the target frame is not created, so callers cannot
    // take an answer of 0 as proof that it exists.
    if (selected.empty())
        return 0;

    return copy_records_to_frame(root, frame, target, selected);
}

int store_expression_field(root_handle root, const char *dout, const char *fout,
                           const char *expression, int verbose, const char *failure_text)
{
    int type = 0;
    int count = 0;
    void *data = nullptr;
    int code = eval_expression_vector(root, expression, &type, &count, &data, verbose, failure_text);
    if (code < 0)
        return code;
    // Building the path can throw while data is still held as a raw pointer. The exception is
    // turned into a code so that control still reaches the cleanup below.
    try {
        std::string target;
        // Without a frame name, fout is the whole path of the field; with one, it is the member
        // name inside that frame.
        if (dout) {
            create_data_frame(root, dout);  // an existing frame is used as it is
            target = member_path(dout, fout);
        } else {
            target = fout;
        }
        // An existing field gets its data replaced after the usage and length checks, while a new
        // one is inserted. insert_field takes frame and member name separately, so dout is passed
        // on even when it is null.
        if (check_name_free(root, target.c_str()) == ERR_ENTRY_EXISTS)
            code = replace_existing_field(root, target, type, count, data);
        else
            code = insert_field(root, dout, fout, type, USAGE_FIELD, count, data);
    } catch (const std::bad_alloc &) {
        code = ERR_NO_MEMORY;
    }
    // On success the stored field owns the vector and it must not be freed here; after any failure
    // it still belongs to this function.
    if (code != 0)
        free_result_vector(type, count, data);
    return code;
}

// ---- Words -------------------------------------------------------------------

int cmd_expr(const module_call &call, const command_args &a)
{
    return store_expression_field(call.root, a.text("-dout"), a.text("-fout"), a.text("-expr"),
                                  a.integer("-v"), a.text("-failcode"));
}

int cmd_selrec(const module_call &call, const command_args &a)
{
    return select_records(call.root, a.text("-d"), a.text("-dout"), a.text("-expr"),
                          a.integer("-v"));
}

}  // namespace ril
