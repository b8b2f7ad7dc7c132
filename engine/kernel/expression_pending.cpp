// TEMPORARY: weak stand-ins until the expression language lands; remove then.
#include "kernel/expression.h"

namespace ril {

__attribute__((weak)) int expr_parse(const char *, expression *) { return ERR_NOT_IMPLEMENTED; }
__attribute__((weak)) int expr_bind(root_handle, expression *, expression_node *) { return ERR_NOT_IMPLEMENTED; }
__attribute__((weak)) int expr_eval(root_handle, expression *, expression_node *) { return ERR_NOT_IMPLEMENTED; }
__attribute__((weak)) void expr_free(expression *) {}

}  // namespace ril
