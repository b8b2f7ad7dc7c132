// evalrecs and evalcld: a user macro run once per record or per class.
#include "data/selection/macro_runs.h"

#include <new>
#include <string>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "kernel/executor/executor.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/namespace.h"
#include "kernel/executor/substitution.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {
namespace {

// Item `record` of field as a new one-item vector of its type.
int one_item(const name_entry *field, int record, void **out)
{
    // A string field holds one pointer per record, and the other types are stepped over as
    // four-byte items: record 3 of an int field starts at byte 12. The caller must have checked
    // that the record is in range.
    size_t width = field->type == TYPE_STRING ? sizeof(char *) : sizeof(int32_t);
    const char *item = static_cast<const char *>(field->data) + width * static_cast<size_t>(record);
    return copy_typed_vector(field->type, 1, item, out);
}

}  // namespace

int run_macro_per_record(root_handle root, const char *d, const char *dout, const char *macro)
{
    data_frame frame;
    int code = open_data_frame(root, d, frame_covers, frame);
    if (code < 0)
        return code;
    if (frame.count() == 0)
        return ERR_LENGTH_MISMATCH;
    // The work frame is ours to remove: a user entry of that name stays.
    if (check_name_free(root, dout) == ERR_ENTRY_EXISTS)
        return ERR_ENTRY_EXISTS;
    // The line is the same for each record, since the copy always has the same name. Building it
    // first means a line that is too long fails before anything is created.
    std::string line;
    code = build_macro_line({macro, dout}, line);
    if (code != 0)
        return code;

    // The record count is taken afresh on each pass, so a macro that shortens the source also
    // shortens the loop. Whatever ends the loop, control reaches the final removal.
    for (int record = 0;; record++) {
        // The macro may change or remove the source: look it up every time.
        if (open_data_frame(root, d, frame_covers, frame) != 0 || record >= frame.records)
            break;
        if (copy_record_to_frame(root, d, record, dout) < 0)
            break;
        if (run_nested_line(root, line) < 0)
            break;
        // If the copy cannot be removed, the next one could not be created under the same name, so
        // the loop stops.
        if (remove_entry_with_references(root, dout) < 0)
            break;
    }
    // Clears what a break left behind, including a frame that copy_record_to_frame filled only in
    // part. After a normal end there is nothing to remove, and the result is ignored.
    remove_entry_with_references(root, dout);
    return 0;
}

int run_macro_per_class(root_handle root, const char *c, const char *clout, const char *macro)
{
    class_data classes;
    int code = open_class_data(root, c, classes);
    if (code < 0)
        return code;
    if (classes.count() == 0)
        return ERR_LENGTH_MISMATCH;
    if (check_name_free(root, clout) == ERR_ENTRY_EXISTS)
        return ERR_ENTRY_EXISTS;
    std::string line;
    code = build_macro_line({macro, clout}, line);
    if (code != 0)
        return code;

    int result = 0;
    for (int i = 0; result == 0; i++) {
        // The macro may have changed the class data, so both the lookup and the class count are
        // renewed on each pass. Unlike the record loop, a failed lookup here becomes the answer.
        if ((code = open_class_data(root, c, classes)) < 0) {
            result = code;
            break;
        }
        if (i >= classes.count())
            break;
        std::string source = member_path(c, classes.name(i));
        // The macro runs only when the copy succeeded; a negative code from either step is kept as
        // the result and ends the loop.
        code = copy_class(root, source.c_str(), nullptr, clout);
        if (code == 0)
            code = run_nested_line(root, line);
        if (code < 0)
            result = code;
        // Done after a failure too, so the path is free for the next class and no copy is left
        // when the loop ends.
        remove_entry_with_references(root, clout);
    }
    remove_entry_with_references(root, clout);
    return result;
}

int build_macro_line(std::initializer_list<const char *> words, std::string &line)
{
    // The words "m" and "x" give "runcmd m x". A null word counts as empty but still adds its
    // blank.
    line = "runcmd";
    for (const char *word : words) {
        line += ' ';
        line += word ? word : "";
    }
    // A line of exactly the maximum length is accepted. The text stays in line even on an error,
    // so callers must check the code before running it.
    return line.size() > static_cast<size_t>(max_substituted_line) ? ERR_LINE_TOO_LONG : 0;
}

int run_nested_line(root_handle root, const std::string &line)
{
    return run_command(root, line.c_str(), nullptr, nullptr, 0, 0);
}

int copy_record_to_frame(root_handle root, const char *frame_path, int record,
                         const char *new_frame)
{
    data_frame frame;
    int code = open_data_frame(root, frame_path, frame_covers, frame);
    if (code != 0)
        return code;
    // Checked before new_frame is created, so a bad record number leaves the name space unchanged;
    // one_item relies on this check.
    if (record < 0 || record >= frame.records)
        return ERR_LENGTH_MISMATCH;
    try {
        // The field pointers are copied out before the new frame is created, so the loop does not
        // depend on the opened frame's own list.
        std::vector<name_entry *> fields(frame.fields.data(), frame.fields.data() + frame.count());
        code = create_data_frame(root, new_frame);
        if (code != 0)
            return code;
        for (const name_entry *field : fields) {
            void *item = nullptr;
            code = one_item(field, record, &item);
            if (code == 0)
                code = insert_field(root, new_frame, field->name, field->type, field->usage, 1, item);
            // insert_field takes over the item only when it succeeds, so it is freed here on
            // failure. Fields inserted earlier stay in new_frame, and removing that partial frame
            // is left to the caller.
            if (code != 0) {
                if (item)
                    free_typed_vector(field->type, 1, item);
                return code;
            }
        }
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
    return 0;
}

// ---- Words -------------------------------------------------------------------

int cmd_evalrecs(const module_call &call, const command_args &a)
{
    return run_macro_per_record(call.root, a.text("-d"), a.text("-dout"), a.text("-mac"));
}

int cmd_evalcld(const module_call &call, const command_args &a)
{
    return run_macro_per_class(call.root, a.text("-c"), a.text("-clout"), a.text("-mac"));
}

}  // namespace ril
