// Pieces shared by the expression language's sources (lexer, parser, binder,
// evaluator, vector entry point). Not for use outside the expression code.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <initializer_list>
#include <string>

#include "kernel/expression/expression.h"

namespace ril {

// One word of the operator table.
struct expr_operator_word {
    const char *word;     // as the tree trace writes it
    int32_t code;         // expr_operator
    int precedence;       // higher binds tighter
    bool prefix;          // negation, NOT and every function
    bool any_case;        // AND, OR, NOT and the functions match in any letter case
};

// Lexer results besides the negative error codes.
constexpr int EXPR_LEX_TOKEN = 1;
constexpr int EXPR_LEX_END = 0;

// Reads the next token of text from *pos into token; answers EXPR_LEX_TOKEN,
// EXPR_LEX_END or a negative code.
int expr_lex(const char *text, size_t *pos, std::string *token);

// The operator table entry a token names, or null when it is no keyword.
const expr_operator_word *expr_keyword(const std::string &token);

// The table entry of an operator code (null for an unknown code).
const expr_operator_word *expr_operator_of(int32_t code);

int expr_precedence(int32_t code);

// Frees node's subtree without recursion.
void expr_free_subtree(expression_node *node);

// The evaluated value of node written as the tree trace shows it.
void expr_append_value(std::string *out, const expression_node *node);

// Evaluates the prefix function of node from its right operand.
int expr_eval_function(root_handle root, expression_node *node);

// Stores an int result, -411 when it leaves the int32 range.
int expr_set_int(expression_node *node, int64_t value);

// node's operation with its operands' values, as a detail line names it:
// "2147483647 + 1", "SQRT(-1)".
std::string expr_operation_text(const expression_node *node);

// Fails the record with -411, noting why: node's operation and then what.
int expr_refuse_value(const expression_node *node, const char *what);

// Hands node a string it now owns for this record (null: -2).
int expr_set_owned_string(expression_node *node, char *text);

// Visits node's operands (left, then right) and then node itself, stopping at
// the first non-zero code: field and operator nodes go to on_field and
// on_operator, literals need nothing. The parser bounds the depth, so the
// recursion stays shallow.
template <class OnField, class OnOperator>
int expr_visit_post_order(expression *expr, expression_node *node, OnField on_field,
                          OnOperator on_operator)
{
    if (expr == nullptr || node == nullptr)
        return ERR_EXPR_PARSE;
    for (expression_node *operand : {node->left, node->right}) {
        if (operand == nullptr)
            continue;
        int rc = expr_visit_post_order(expr, operand, on_field, on_operator);
        if (rc != 0)
            return rc;
    }
    switch (node->kind) {
    case EXPR_NODE_LITERAL:
        return 0;
    case EXPR_NODE_FIELD:
        return on_field(node);
    case EXPR_NODE_OPERATOR:
        return on_operator(node);
    default:
        return ERR_EXPR_PARSE;
    }
}

// A node's string value, "" for a null string item.
inline const char *expr_text(const expression_node *node)
{
    return node->string_value != nullptr ? node->string_value : "";
}

}  // namespace ril
