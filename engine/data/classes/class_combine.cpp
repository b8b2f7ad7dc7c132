// Combining classes: the set operations on two classes (clinsec, clunion,
// cldiff), the composition of two groupings (mergecld) and the reverse
// lookup of record numbers in a grouping (findcl).
#include <vector>

#include "data/frames/class_access.h"
#include "data/frames/class_ops.h"
#include "data/data_words.h"
#include "data/sorting/sorting.h"
#include "kernel/namespace/frames.h"
#include "kernel/namespace/scratch.h"

namespace ril {
namespace {

int get_class(root_handle root, const char *path, int32_t **items, int *count)
{
    int type = TYPE_INT;
    int usage = USAGE_CLASS;
    void *data = nullptr;
    int code = get_entry_data(root, path, &type, &usage, count, &data);
    *items = static_cast<int32_t *>(data);
    return code;
}

// Walks two ascending vectors from their largest ends; equal values pair off
// one by one. The result is in descending order.
void merge_descending(const int32_t *a, int na, const int32_t *b, int nb, int operation,
                      std::vector<int32_t> &out)
{
    int i = na - 1;
    int j = nb - 1;
    while (i >= 0 && j >= 0) {
        if (a[i] > b[j]) {
            if (operation != CLASS_INTERSECTION)
                out.push_back(a[i]);
            i--;
        } else if (b[j] > a[i]) {
            if (operation != CLASS_INTERSECTION)
                out.push_back(b[j]);
            j--;
        } else {
            if (operation != CLASS_SYMMETRIC_DIFFERENCE)
                out.push_back(a[i]);
            i--;
            j--;
        }
    }
    if (operation == CLASS_INTERSECTION)
        return;
    for (; i >= 0; i--)
        out.push_back(a[i]);
    for (; j >= 0; j--)
        out.push_back(b[j]);
}

}  // namespace

int class_set_operation(root_handle root, const char *clout, const char *cl1, const char *cl2,
                        int operation)
{
    int32_t *a = nullptr;
    int32_t *b = nullptr;
    int na = 0;
    int nb = 0;
    int code = get_class(root, cl1, &a, &na);
    if (code < 0)
        return code;
    code = get_class(root, cl2, &b, &nb);
    if (code < 0)
        return code;
    // The inputs are reordered in the name space: callers see them sorted.
    if (na > 0 && (code = sort_ints(a, 0, na - 1)) < 0)
        return code;
    if (nb > 0 && !(na == 0 && operation == CLASS_INTERSECTION) &&
        (code = sort_ints(b, 0, nb - 1)) < 0)
        return code;

    std::vector<int32_t> result;
    if (na > 0 && nb > 0) {
        result.reserve(static_cast<size_t>(na) + static_cast<size_t>(nb));
        merge_descending(a, na, b, nb, operation, result);
    } else if (operation != CLASS_INTERSECTION) {
        // One side empty: the other side as it now stands, ascending.
        if (na > 0)
            result.assign(a, a + na);
        else if (nb > 0)
            result.assign(b, b + nb);
    }

    code = create_parent_frames(root, clout, USAGE_CLDATA);
    if (code < 0)
        return code;
    return insert_class_copy(root, nullptr, clout, result);
}

// clinsec, clunion and cldiff.
int cmd_clinsec(const module_call &call, const command_args &a)
{
    return class_set_operation(call.root, a.text("-clout"), a.text("-cl1"), a.text("-cl2"),
                               a.operation());
}

// Composes two groupings: the elements of -c1's classes are class numbers of
// -c2; each class of -cout joins the classes of -c2 its -c1 class names.
// -1200 for an element that is no class number of -c2 (before -cout is made).
int cmd_mergecld(const module_call &call, const command_args &a)
{
    root_handle root = call.root;
    const char *c1 = a.text("-c1");
    const char *c2 = a.text("-c2");
    const char *cout = a.text("-cout");
    class_data outer;
    class_data inner;
    int code = open_class_data(root, c1, outer);
    if (code != 0)
        return code;
    code = open_class_data(root, c2, inner);
    if (code != 0)
        return code;
    code = check_class_elements(outer, inner.count());
    if (code != 0)
        return ERR_INDEX_OVERFLOW;
    std::vector<name_entry *> outer_classes(outer.classes.data(), outer.classes.data() + outer.count());
    std::vector<name_entry *> inner_classes(inner.classes.data(), inner.classes.data() + inner.count());
    code = create_cldata(root, cout);
    if (code != 0)
        return code;

    int first_failure = 0;
    std::vector<int32_t> joined;
    for (name_entry *cls : outer_classes) {
        joined.clear();
        const int32_t *numbers = static_cast<const int32_t *>(cls->data);
        for (int k = 0; k < cls->count; k++) {
            const name_entry *part = inner_classes[static_cast<size_t>(numbers[k])];
            const int32_t *items = static_cast<const int32_t *>(part->data);
            joined.insert(joined.end(), items, items + part->count);
        }
        // A failed class does not stop the others; the first failure is the answer.
        code = insert_class_copy(root, cout, cls->name, joined);
        if (code != 0 && first_failure == 0)
            first_failure = code;
    }
    return first_failure;
}

int find_element_classes(root_handle root, const char *c1, const char *c2, int first,
                         const char *cout)
{
    class_data targets;
    class_data groups;
    int code = open_class_data(root, c2, targets);
    if (code != 0)
        return code;
    code = open_class_data(root, c1, groups);
    if (code != 0)
        return code;
    std::vector<name_entry *> target_classes(targets.classes.data(), targets.classes.data() + targets.count());

    // One index from element value to the c1 class numbers holding it, in
    // scan order with repeats: offsets[slot] .. offsets[slot + 1] in holders.
    size_t total = 0;
    for (int i = 0; i < groups.count(); i++)
        total += static_cast<size_t>(groups.size(i));
    int_slot_table values(total);
    std::vector<int32_t> slot_of(total);
    size_t at = 0;
    for (int i = 0; i < groups.count(); i++) {
        const int32_t *items = groups.items(i);
        for (int k = 0; k < groups.size(i); k++)
            slot_of[at++] = values.insert(items[k]);
    }
    std::vector<int32_t> offsets(static_cast<size_t>(values.size()) + 1, 0);
    for (int32_t slot : slot_of)
        offsets[static_cast<size_t>(slot) + 1]++;
    for (size_t s = 1; s < offsets.size(); s++)
        offsets[s] += offsets[s - 1];
    std::vector<int32_t> fill(offsets.begin(), offsets.end() - 1);
    std::vector<int32_t> holders(total);
    at = 0;
    for (int i = 0; i < groups.count(); i++) {
        for (int k = 0; k < groups.size(i); k++)
            holders[static_cast<size_t>(fill[static_cast<size_t>(slot_of[at++])]++)] = i;
    }

    code = create_cldata(root, cout);
    if (code != 0)
        return code;
    int first_failure = 0;
    std::vector<int32_t> found;
    for (name_entry *cls : target_classes) {
        found.clear();
        const int32_t *items = static_cast<const int32_t *>(cls->data);
        for (int k = 0; k < cls->count; k++) {
            int32_t slot = values.find(items[k]);
            if (slot < 0)
                continue;
            int32_t begin = offsets[static_cast<size_t>(slot)];
            int32_t end = first ? begin + 1 : offsets[static_cast<size_t>(slot) + 1];
            found.insert(found.end(), holders.begin() + begin, holders.begin() + end);
        }
        code = insert_class_copy(root, cout, cls->name, found);
        if (code != 0 && first_failure == 0)
            first_failure = code;
    }
    return first_failure;
}

int cmd_findcl(const module_call &call, const command_args &a)
{
    return find_element_classes(call.root, a.text("-c1"), a.text("-c2"), a.integer("-first"),
                                a.text("-cout"));
}

}  // namespace ril
