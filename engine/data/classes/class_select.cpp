// Classes by expression: selcl (a class of the selected positions) and
// selcld (the selected classes of a class data, linked, not copied).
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

namespace ril {
namespace {

// One int per position of a boolean or int expression; -440 for any other
// result type.
int evaluate_selection(root_handle root, const char *expression, int verbose,
                       std::vector<int32_t> &values)
{
    int type = 0;
    int count = 0;
    void *data = nullptr;
    int code = eval_expression_vector(root, expression, &type, &count, &data, verbose, nullptr);
    if (code < 0)
        return code;
    if (type != TYPE_INT) {
        free_result_vector(type, count, data);
        return ERR_EXPR_NOT_BOOLEAN;
    }
    const int32_t *items = static_cast<const int32_t *>(data);
    try {
        values.assign(items, items + count);
    } catch (const std::bad_alloc &) {
        free_result_vector(type, count, data);
        throw;
    }
    free_result_vector(type, count, data);
    return 0;
}

int select_class(root_handle root, const char *cout, const char *clout, const char *expression,
                 int verbose)
{
    std::vector<int32_t> values;
    int code = evaluate_selection(root, expression, verbose, values);
    if (code < 0)
        return code;
    std::vector<int32_t> positions;
    for (size_t j = 0; j < values.size(); j++) {
        if (values[j] > 0)
            positions.push_back(static_cast<int32_t>(j));
    }
    // The class data is made when missing and a class of the name replaced;
    // the codes of both steps are not acted on.
    create_cldata(root, cout);
    remove_frame_member(root, cout, clout);
    return insert_class_copy(root, cout, clout, positions);
}

int select_classes(root_handle root, const char *c, const char *cout, const char *expression,
                   int empty_others, int verbose)
{
    class_data source;
    int code = open_class_data(root, c, source);
    if (code < 0)
        return code;
    std::vector<int32_t> values;
    code = evaluate_selection(root, expression, verbose, values);
    if (code < 0)
        return code;
    if (static_cast<size_t>(source.count()) != values.size()) {
        msg_printf(" - Num of classes in cldata = %ld != in expression = %ld",
                   static_cast<long>(source.count()), static_cast<long>(values.size()));
        return ERR_LENGTH_MISMATCH;
    }
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(source.count()));
    for (int i = 0; i < source.count(); i++)
        names.emplace_back(source.name(i));
    code = create_cldata(root, cout);
    if (code < 0)
        return code;
    for (size_t i = 0; i < names.size(); i++) {
        if (values[i] > 0)
            code = link_class_entry(root, cout, member_path(c, names[i].c_str()).c_str());
        else if (empty_others)
            code = insert_class(root, cout, names[i].c_str(), 0, nullptr);
        else
            code = 0;
        if (code < 0)
            return code;
    }
    return 0;
}

}  // namespace

// A class of the ascending positions where the expression is > 0, inserted
// into -cout (made when missing) in place of a class of the same name.
int cmd_selcl(const module_call &call, const command_args &a)
{
    return select_class(call.root, a.text("-cout"), a.text("-clout"), a.text("-expr"),
                        a.integer("-v"));
}

// Links the classes of -c whose expression value is > 0 into the new class
// data -cout (the entries themselves, shared by both); with -empty the other
// classes get an empty class of the same name.
int cmd_selcld(const module_call &call, const command_args &a)
{
    return select_classes(call.root, a.text("-c"), a.text("-cout"), a.text("-expr"),
                          a.integer("-empty"), a.integer("-v"));
}

}  // namespace ril
