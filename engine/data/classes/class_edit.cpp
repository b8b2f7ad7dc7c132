// Making, copying and editing class data: addcld, addcl, cpcld, cpcl,
// updcl, shftcld and uniqcl.
#include <limits.h>

#include <new>
#include <string>
#include <vector>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

// The classes of source, then target made as new class data. The classes are
// taken first: creating the target may add a member to the source ("c" into
// "c.x").
int classes_into_new(root_handle root, const char *source, const char *target,
                     std::vector<name_entry *> &classes)
{
    class_data from;
    int code = open_class_data(root, source, from);
    if (code < 0)
        return code;
    // Only the entry pointers are copied, not names or elements, so the entries of source must
    // stay in place until the caller has finished its loop.
    classes.assign(from.classes.data(), from.classes.data() + from.count());
    code = create_cldata(root, target);
    // A positive code from create_cldata counts as success and becomes 0; callers here test only
    // for negative codes.
    return code < 0 ? code : 0;
}

// Copies class by class and stops at the first failure. Nothing is rolled back: target keeps the
// classes inserted before it.
int copy_cldata_classes(root_handle root, const char *source, const char *target)
{
    std::vector<name_entry *> classes;
    int code = classes_into_new(root, source, target, classes);
    if (code < 0)
        return code;
    for (name_entry *cls : classes) {
        code = insert_class_copy(root, target, cls->name, static_cast<const int32_t *>(cls->data),
                                 cls->count);
        if (code < 0)
            return code;
    }
    return 0;
}

// Keeps the first occurrence of each element, in the order met: 5 3 5 7 3 becomes 5 3 7. As in
// copy_cldata_classes, a failure leaves the classes already inserted in target.
int unique_in_order(root_handle root, const char *source, const char *target)
{
    std::vector<name_entry *> classes;
    int code = classes_into_new(root, source, target, classes);
    if (code < 0)
        return code;
    std::vector<int32_t> distinct;
    for (name_entry *cls : classes) {
        const int32_t *items = static_cast<const int32_t *>(cls->data);
        // A new table for each class, so an element held by two classes stays in both; only
        // repeats within one class go.
        int_slot_table seen(static_cast<size_t>(cls->count));
        distinct.clear();
        for (int k = 0; k < cls->count; k++) {
            // A value is new when its slot number equals the count of distinct values so far. For
            // 5 3 5 the slots 0, 1, 0 meet the sizes 0, 1, 2, so the second 5 is dropped. Both
            // must start empty together for the numbers to agree.
            if (seen.insert(items[k]) == static_cast<int32_t>(distinct.size()))
                distinct.push_back(items[k]);
        }
        code = insert_class_copy(root, target, cls->name, distinct);
        if (code < 0)
            return code;
    }
    return 0;
}

// Works in two passes: the first only checks the range, the second writes. Without cout the
// elements of c itself are changed; with it, those of a copy.
int shift_classes(root_handle root, const char *c, const char *cout, int32_t shift)
{
    class_data source;
    int code = open_class_data(root, c, source);
    if (code < 0)
        return code;
    // Every result must stay an int32 before anything is copied or changed.
    for (int i = 0; i < source.count(); i++) {
        const int32_t *items = source.items(i);
        for (int k = 0; k < source.size(i); k++) {
            // The sum is taken in 64 bits, since signed int32 overflow is undefined. 2147483647 +
            // 1 gives 2147483648 here and is refused.
            int64_t shifted = static_cast<int64_t>(items[k]) + shift;
            if (shifted < INT32_MIN || shifted > INT32_MAX)
                return ERR_INDEX_OVERFLOW;
        }
    }
    const char *target = c;
    if (cout) {
        code = copy_cldata_classes(root, c, cout);
        if (code < 0)
            return code;
        target = cout;
    }
    class_data shifted;
    code = open_class_data(root, target, shifted);
    if (code < 0)
        return code;
    for (int i = 0; i < shifted.count(); i++) {
        // Writes into the entry's own vector. With no cout, a class that selcld linked into
        // another class data shows the shift there too.
        int32_t *items = static_cast<int32_t *>(shifted.classes[i]->data);
        for (int k = 0; k < shifted.size(i); k++)
            items[k] += shift;
    }
    return 0;
}

}  // namespace

int copy_cldata(root_handle root, const char *source, const char *target)
{
    return copy_cldata_classes(root, source, target);
}

// Unlike copy_cldata, this makes no class data itself; cldata goes straight to insert_class_copy.
int copy_class(root_handle root, const char *class_path, const char *cldata, const char *new_name)
{
    int type = TYPE_INT;
    int usage = USAGE_CLASS;
    int count = 0;
    void *data = nullptr;
    int code = get_entry_data(root, class_path, &type, &usage, &count, &data);
    if (code < 0)
        return code;
    return insert_class_copy(root, cldata, new_name, static_cast<const int32_t *>(data), count);
}

int unique_class_elements(root_handle root, const char *c, const char *cout)
{
    return unique_in_order(root, c, cout);
}

// ---- Words -------------------------------------------------------------------

int cmd_addcld(const module_call &call, const command_args &a)
{
    return create_cldata(call.root, a.text("-c"));
}

int cmd_addcl(const module_call &call, const command_args &a)
{
    return insert_class(call.root, a.text("-c"), a.text("-cl"), 0, nullptr);
}

// Toggles -id in the class -cl: removes its last occurrence, or appends it
// when it is absent or when -new is given.
int cmd_updcl(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *class_path = a.text("-cl");
    int32_t id = a.integer("-id");
    int append_always = a.integer("-new");
    int type = TYPE_INT;
    int usage = USAGE_CLASS;
    int count = 0;
    void *data = nullptr;
    int code = get_entry_data(root, class_path, &type, &usage, &count, &data);
    if (code != 0)
        return code;
    const int32_t *items = static_cast<const int32_t *>(data);
    // Stays -1 both when id is absent and when the search is skipped for -new; the steps below
    // read -1 as "append".
    int last = -1;
    if (!append_always) {
        for (int k = count - 1; k >= 0; k--) {
            if (items[k] == id) {
                last = k;
                break;
            }
        }
    }
    // For the class 4 7 4, id 4 gives last = 2 and the result 4 7; id 9 gives last = -1 and 4 7 4
    // 9.
    int new_count = last < 0 ? count + 1 : count - 1;
    int32_t *updated = nullptr;
    // Removing the only element leaves a count of 0; nothing is allocated and the class is set
    // with a null vector.
    if (new_count > 0) {
        updated = static_cast<int32_t *>(
            scratch_alloc(&command_scratch, nullptr, static_cast<size_t>(new_count) * sizeof(int32_t)));
        if (!updated)
            return ERR_NO_MEMORY;
        int at = 0;
        // With last at -1 no k matches, so every element is copied and at ends on the one spare
        // slot, which takes id.
        for (int k = 0; k < count; k++) {
            if (k != last)
                updated[at++] = items[k];
        }
        if (last < 0)
            updated[at] = id;
    }
    code = set_class_indexes(root, class_path, new_count, updated);
    // The new vector is freed here only on failure; after success it must not be released by this
    // function.
    if (code < 0)
        scratch_free_all(&command_scratch, updated);
    return code;
}

// Adds -id to every element of every class of -c, or of a copy made at
// -cout. -1200 when a result leaves the int32 range (nothing is copied or
// changed).
int cmd_shftcld(const module_call &call, const command_args &a)
{
    return shift_classes(call.root, a.text("-c"), a.text("-cout"), a.integer("-id"));
}

int cmd_uniqcl(const module_call &call, const command_args &a)
{
    return unique_in_order(call.root, a.text("-c"), a.text("-cout"));
}

int cmd_cpcld(const module_call &call, const command_args &a)
{
    return copy_cldata(call.root, a.text("-c"), a.text("-cout"));
}

int cmd_cpcl(const module_call &call, const command_args &a)
{
    return copy_class(call.root, a.text("-cl"), a.text("-cout"), a.text("-clout"));
}

}  // namespace ril
