// Pieces the builders share.
#include "graphics/builders/builder_tools.h"

#include <algorithm>
#include <cstdlib>

#include "data/frames/class_access.h"
#include "kernel/expression/expression.h"

namespace ril {

// Gives builders empty link sets and drawables to fill, reusing an existing one before creating
// another, and keeps a drawable's rows equally wide. Expression results are copied out as
// integers, while class members are only pointed at in place.
void append_row(drawable &d, std::initializer_list<float> cells)
{
    const int width = static_cast<int>(cells.size());
    if (width > d.columns) {
        // Older rows are widened with zeros before the new one is added: 3 cells appended to a
        // 2-column table give each old row a third cell of 0.
        for (std::vector<float> &row : d.values)
            row.resize(static_cast<size_t>(width), 0.0f);
        d.columns = width;
    }
    std::vector<float> &row = d.values.emplace_back(cells);
    row.resize(static_cast<size_t>(d.columns), 0.0f);
    d.rows++;
}

int fresh_link_set(std::optional<link_set> &slot, const char *name)
{
    if (slot) {
        clear_link_set(*slot);
        return 0;
    }
    return new_link_set(name, slot);
}

int fresh_drawable(drawable_list &list, const char *name, drawable **out)
{
    if (find_drawable(list, name, out) == 0) {
        clear_drawable(**out);
        return 0;
    }
    return find_or_add_drawable(list, name, out);
}

int eval_integers(root_handle root, const char *text, int verbose, int not_integer_code,
                  std::vector<int32_t> &out)
{
    int type = 0, count = 0;
    void *vector = nullptr;
    int r = eval_expression_vector(root, text, &type, &count, &vector, verbose, nullptr);
    if (r)
        return r;
    if (type != TYPE_INT) {
        free_result_vector(type, count, vector);
        return not_integer_code;
    }
    // Growing out can throw, and the evaluator's vector has no owning object, so it is freed
    // before the exception goes on.
    try {
        const int32_t *values = static_cast<const int32_t *>(vector);
        out.assign(values, values + std::max(count, 0));
    } catch (...) {
        free_result_vector(type, count, vector);
        throw;
    }
    free_result_vector(type, count, vector);
    return 0;
}

class_members members_of(name_entry *const *classes, int i)
{
    const name_entry *c = classes[i];
    if (!c || c->type != TYPE_INT || !c->data || c->count < 1)
        return {};
    // The result borrows the entry's data, so it must not outlive it.
    return {static_cast<const int32_t *>(c->data), c->count};
}

}  // namespace ril
