// Parser of the expression language: tokens to a tree of expression_node.
//
// The tree grows at its insertion point `current`, always on the right spine.
// An infix operator climbs while the parent binds strictly tighter, so equal
// precedences group to the right. A group "( ... )" is parsed on its own and
// hung in as one operand; token and group texts live on the heap so that a
// deeply nested group costs only a small frame per level.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "kernel/expression/expression_internal.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/value_text.h"
#include "kernel/platform/error_detail.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

namespace {

expression_node *new_node(int32_t kind)
{
    expression_node *node = static_cast<expression_node *>(std::calloc(1, sizeof(expression_node)));
    if (node != nullptr)
        node->kind = kind;
    return node;
}

bool is_operand(const expression_node *node)
{
    return node->kind == EXPR_NODE_LITERAL || node->kind == EXPR_NODE_FIELD;
}

bool is_prefix(int32_t code)
{
    const expr_operator_word *entry = expr_operator_of(code);
    return entry != nullptr && entry->prefix;
}

expression_node *topmost(expression_node *node)
{
    while (node != nullptr && node->parent != nullptr)
        node = node->parent;
    return node;
}

// Hangs node into the free right slot of the current operator: not_operator
// when the current node is no operator, -424 when the slot is taken.
int attach_right(expression *expr, expression_node *node, int not_operator)
{
    expression_node *current = expr->current;
    if (current->kind != EXPR_NODE_OPERATOR)
        return not_operator;
    if (current->right != nullptr)
        return ERR_EXPR_NO_OPERAND;
    current->right = node;
    node->parent = current;
    expr->current = node;
    return 0;
}

// A prefix operator goes into the free right slot of the current operator.
int attach_prefix(expression *expr, expression_node *node)
{
    return attach_right(expr, node, ERR_EXPR_NO_OPERAND);
}

// An operand or group is the whole tree so far, or goes into the free right
// slot of the current operator.
int attach_operand(expression *expr, expression_node *node, int not_operator)
{
    if (expr->root == nullptr) {
        expr->root = expr->current = node;
        return 0;
    }
    return attach_right(expr, node, not_operator);
}

// The new infix node takes the current node's place and the current node as
// its left operand, after climbing past parents that bind strictly tighter.
void attach_infix(expression *expr, expression_node *node)
{
    expression_node *current = expr->current;
    int precedence = expr_precedence(node->op);
    while (current->parent != nullptr && expr_precedence(current->parent->op) > precedence)
        current = current->parent;
    expression_node *parent = current->parent;
    node->parent = parent;
    if (parent != nullptr)
        parent->right = node;
    node->left = current;
    current->parent = node;
    expr->current = node;
}

int expr_add_operator(expression *expr, expression_node *node)
{
    if (expr->root == nullptr) {
        expr->root = expr->current = node;
        return 0;
    }
    // "a - b" is "a + (-b)": after an operand a "-" adds a "+" first. A
    // prefix operator attaches where it stands: climbing could only reach
    // nodes whose right slot is already taken.
    if (node->op == OP_NEGATE && is_operand(expr->current)) {
        expression_node *plus = new_node(EXPR_NODE_OPERATOR);
        if (plus == nullptr)
            return ERR_NO_MEMORY;
        plus->op = OP_ADD;
        attach_infix(expr, plus);
    }
    if (is_prefix(node->op))
        return attach_prefix(expr, node);
    attach_infix(expr, node);
    return 0;
}

int expr_add_operand(expression *expr, expression_node *node)
{
    return attach_operand(expr, node, ERR_EXPR_PARSE);
}

int expr_add_group(expression *expr, expression_node *group)
{
    return attach_operand(expr, group, ERR_EXPR_PARENTHESES);
}

// A bare word is neither a number nor a quoted text: most often a field
// written without its quotes.
int refuse_unquoted(const std::string &token)
{
    note_error_detail(ERR_EXPR_UNQUOTED, token + " is no number: write a field in single quotes ('" + token +
                                             "'), a text in double quotes (\"" + token + "\")");
    return ERR_EXPR_UNQUOTED;
}

// Where the exponent of a number begins ("1.5e-07", as a float is shown and
// substituted): digits and points before an "e" or "E", a sign (optional)
// and digits after it to the token's end; npos when there is none.
size_t exponent_start(const std::string &token)
{
    const size_t e = token.find_first_of("eE");
    if (e == std::string::npos || token.find_first_not_of("0123456789.") < e ||
        token.find_first_of("0123456789") > e)
        return std::string::npos;
    size_t i = e + 1;
    if (i < token.size() && (token[i] == '-' || token[i] == '+'))
        i++;
    if (i == token.size())
        return std::string::npos;
    for (; i < token.size(); i++)
        if (token[i] < '0' || token[i] > '9')
            return std::string::npos;
    return e;
}

// A token that is no keyword: string literal, field reference, boolean or number.
int make_operand(const std::string &token, expression_node **out)
{
    *out = nullptr;
    expression_node *node = nullptr;
    if (token[0] == '"' || token[0] == '\'') {
        node = new_node(token[0] == '"' ? EXPR_NODE_LITERAL : EXPR_NODE_FIELD);
        if (node == nullptr)
            return ERR_NO_MEMORY;
        char *text = copy_text(token.data() + 1, token.size() - 2);
        if (text == nullptr) {
            std::free(node);
            return ERR_NO_MEMORY;
        }
        if (token[0] == '"') {
            node->value_type = EXPR_STRING;
            node->string_value = text;
        } else {
            node->value_type = EXPR_UNBOUND;
            node->field_name = text;
        }
        *out = node;
        return 0;
    }
    if (token == ")")
        return ERR_EXPR_PARENTHESES;

    bool is_true = token == "TRUE" || token == "true";
    bool is_false = token == "FALSE" || token == "false";
    int digits = 0, dots = 0;
    const size_t exponent = exponent_start(token);
    if (!is_true && !is_false) {
        for (char c : std::string_view(token).substr(0, exponent)) {
            if (c >= '0' && c <= '9')
                digits++;
            else if (c == '.')
                dots++;
            else
                return refuse_unquoted(token);
        }
        if (digits == 0 || dots > 1)
            return ERR_EXPR_PARSE;
    }
    // A whole number is an int: one beyond its range is refused, never
    // taken as the nearest int.
    int32_t whole = 0;
    // A number with an exponent is a float, as C reads it.
    const bool real = dots == 1 || exponent != std::string::npos;
    if (!is_true && !is_false && !real && !read_int32(token.c_str(), &whole)) {
        note_error_detail(ERR_EXPR_ILLEGAL_VALUE, "The whole number " + token +
                                                      " does not fit 32 bits; write it with a decimal point to "
                                                      "use it as a float");
        return ERR_EXPR_ILLEGAL_VALUE;
    }
    node = new_node(EXPR_NODE_LITERAL);
    if (node == nullptr)
        return ERR_NO_MEMORY;
    if (is_true || is_false) {
        node->value_type = EXPR_BOOLEAN;
        node->int_value = is_true ? 1 : 0;
    } else if (real) {
        node->value_type = EXPR_FLOAT;
        float value = 0.0f;
        read_float_text(token.data(), token.size(), &value);
        node->float_value = value;
    } else {
        node->value_type = EXPR_INT;
        node->int_value = whole;
    }
    *out = node;
    return 0;
}

int add_token(expression *expr, const std::string &token);

int parse_text(const char *text, expression *expr)
{
    std::string token;
    size_t pos = 0;
    for (;;) {
        int rc = expr_lex(text, &pos, &token);
        if (rc == EXPR_LEX_END)
            break;
        if (rc < 0)
            return rc;
        rc = add_token(expr, token);
        if (rc != 0)
            return rc;
    }
    if (expr->root == nullptr)
        return ERR_EXPR_PARSE;  // empty text or "()"
    expr->root = topmost(expr->root);
    return 0;
}

int add_group(expression *expr, const std::string &token)
{
    std::string inner = token.substr(1, token.size() - 2);
    expression group{nullptr, nullptr, 1, 0};
    int rc = parse_text(inner.c_str(), &group);
    if (rc == 0)
        rc = expr_add_group(expr, group.root);
    if (rc != 0)
        expr_free_subtree(topmost(group.root));
    return rc;
}

int add_token(expression *expr, const std::string &token)
{
    if (token[0] == '(')
        return add_group(expr, token);

    expression_node *node = nullptr;
    int rc;
    if (const expr_operator_word *keyword = expr_keyword(token)) {
        node = new_node(EXPR_NODE_OPERATOR);
        if (node == nullptr)
            return ERR_NO_MEMORY;
        node->op = keyword->code;
        rc = expr_add_operator(expr, node);
    } else {
        rc = make_operand(token, &node);
        if (rc == 0)
            rc = expr_add_operand(expr, node);
    }
    if (rc != 0 && node != nullptr && node->parent == nullptr && node != expr->root)
        expr_free_subtree(node);
    return rc;
}

int tree_depth(const expression_node *root)
{
    std::vector<std::pair<const expression_node *, int>> stack;
    int deepest = 0;
    if (root != nullptr)
        stack.emplace_back(root, 1);
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > deepest)
            deepest = depth;
        if (node->left != nullptr)
            stack.emplace_back(node->left, depth + 1);
        if (node->right != nullptr)
            stack.emplace_back(node->right, depth + 1);
    }
    return deepest;
}

}  // namespace

int expr_parse(const char *text, expression *expr)
{
    if (text == nullptr || expr == nullptr)
        return ERR_EXPR_PARSE;
    expr->root = expr->current = nullptr;
    int rc;
    try {
        rc = parse_text(text, expr);
        if (rc == 0 && tree_depth(expr->root) > expr_max_depth)
            rc = ERR_EXPR_PARSE;
    } catch (const std::bad_alloc &) {
        rc = ERR_NO_MEMORY;
    }
    if (rc != 0) {
        expr->root = topmost(expr->root);
        expr_free(expr);
    }
    return rc;
}

void expr_free_subtree(expression_node *node)
{
    // Iterative: a tree may be as deep as the parser allows, or deeper when
    // a failed parse is being cleaned up.
    expression_node *top = node;
    while (node != nullptr) {
        if (node->left != nullptr) {
            expression_node *child = node->left;
            node->left = nullptr;
            node = child;
            continue;
        }
        if (node->right != nullptr) {
            expression_node *child = node->right;
            node->right = nullptr;
            node = child;
            continue;
        }
        expression_node *parent = node == top ? nullptr : node->parent;
        if (node->kind == EXPR_NODE_LITERAL || node->owns_string)
            std::free(node->string_value);
        std::free(node->field_name);
        std::free(node);
        node = parent;
    }
}

void expr_free(expression *expr)
{
    if (expr == nullptr)
        return;
    expr_free_subtree(expr->root);
    expr->root = nullptr;
    expr->current = nullptr;
}

}  // namespace ril
