// Test helper: runs an expression the way "if" does (parse, bind, one
// evaluation, free) and describes its result as "<type> <value>" or
// "error <code>".
#pragma once

#include <string>

#include "kernel/expression/expression.h"
#include "kernel/expression/expression_internal.h"

namespace ril {

inline std::string describe_result(const expression_node *root)
{
    std::string out;
    switch (root->value_type) {
    case EXPR_INT:
        out = "int ";
        break;
    case EXPR_FLOAT:
        out = "float ";
        break;
    case EXPR_STRING:
        out = "string ";
        break;
    case EXPR_BOOLEAN:
        out = "bool ";
        break;
    default:
        return "pair";
    }
    expr_append_value(&out, root);
    return out;
}

inline std::string probe(root_handle root, const char *text)
{
    expression expr{nullptr, nullptr, 1, 0};
    int rc = expr_parse(text, &expr);
    if (rc == 0)
        rc = expr_bind(root, &expr, expr.root);
    if (rc == 0)
        rc = expr_eval(root, &expr, expr.root);
    std::string out = rc == 0 ? describe_result(expr.root) : "error " + std::to_string(rc);
    expr_free(&expr);
    return out;
}

}  // namespace ril
