// Binding of the expression tree: field references to fields of the name
// space, and the operand type rules of every operator.
#include "kernel/expression/expression_internal.h"
#include "kernel/namespace/frames.h"
#include "kernel/platform/error_detail.h"

namespace ril {

namespace {

bool is_number(int32_t type)
{
    return type == EXPR_INT || type == EXPR_FLOAT;
}

// The types an element of a ":" pair or the operand of a conversion may have. EXPR_UNBOUND and the
// pair types are left out, so a pair cannot be an element of another pair.
bool is_value(int32_t type)
{
    return is_number(type) || type == EXPR_STRING || type == EXPR_BOOLEAN;
}

// Relies on the four pair constants being contiguous, 61 to 64.
bool is_pair(int32_t type)
{
    return type >= EXPR_PAIR_INT && type <= EXPR_PAIR_BOOLEAN;
}

// Boolean has its own branch because adding 60 would turn 40 into 100, while EXPR_PAIR_BOOLEAN is
// 64. Int 1 becomes 61 and string 3 becomes 63; element_of is the inverse.
int32_t pair_of(int32_t element)
{
    return element == EXPR_BOOLEAN ? EXPR_PAIR_BOOLEAN : element + 60;
}

int32_t element_of(int32_t pair)
{
    return pair == EXPR_PAIR_BOOLEAN ? EXPR_BOOLEAN : pair - 60;
}

// Looks the field up once and keeps a borrowed pointer to its items in the node. read_field
// indexes that pointer for each record without another lookup, so the entry must stay in place
// while the tree is evaluated.
int bind_field(root_handle root, expression *expr, expression_node *node)
{
    if (node->field_name == nullptr || node->field_name[0] == '\0')
        return ERR_EXPR_NO_FIELD_NAME;
    int type = 0, usage = USAGE_FIELD, count = 0;
    void *data = nullptr;
    const int found = get_entry_data(root, node->field_name, &type, &usage, &count, &data);
    if (found != 0) {
        // Both cases answer the same code; only the detail text tells an entry of another kind
        // from a name that was not found.
        note_error_detail(ERR_EXPR_FIELD_NOT_FOUND,
                          found == ERR_TYPE_OR_USAGE
                              ? std::string(node->field_name) + " is " + entry_kind_text(type, usage) + ", not a field"
                              : std::string("No field named ") + node->field_name);
        return ERR_EXPR_FIELD_NOT_FOUND;
    }
    // read_field can read just these three item types, so others are stopped before evaluation.
    if (type != TYPE_INT && type != TYPE_FLOAT && type != TYPE_STRING)
        return ERR_EXPR_UNKNOWN_TYPE;
    node->value_type = type;  // the field types 1, 2, 3 are the value types
    node->field_length = count;
    node->field_data = data;
    // Every length but 1 must agree; record_count is 1 until one is seen.
    if (count != 1) {
        // Field lengths 1, 5 and 5 give a record count of 5; lengths 5 and 3 fail at the second
        // field. An empty field sets the count to 0, after which only lengths 0 and 1 are
        // accepted.
        if (expr->record_count == 1)
            expr->record_count = count;
        else if (expr->record_count != count)
            return ERR_EXPR_LENGTHS_DIFFER;
    }
    return 0;
}

// Result type of an infix operator from its operand types; 0 on a mismatch.
int32_t infix_type(int32_t op, int32_t left, int32_t right)
{
    switch (op) {
    case OP_ADD:
        if (left == EXPR_STRING && right == EXPR_STRING)
            return EXPR_STRING;
        // A string with a number lands in the numeric check below and yields 0, a mismatch.
        [[fallthrough]];
    case OP_MULTIPLY:
    case OP_DIVIDE:
    case OP_POWER:
        if (!is_number(left) || !is_number(right))
            return 0;
        // eval_arithmetic chooses between int and float by the same test on the operands, so the
        // two must stay in step.
        return left == EXPR_INT && right == EXPR_INT ? EXPR_INT : EXPR_FLOAT;
    case OP_MODULO:
        return left == EXPR_INT && right == EXPR_INT ? EXPR_INT : 0;
    case OP_EQUAL:
    case OP_LESS:
    case OP_LESS_EQUAL:
    case OP_GREATER:
    case OP_GREATER_EQUAL:
    case OP_NOT_EQUAL:
        if ((is_number(left) && is_number(right)) ||
            (left == EXPR_STRING && right == EXPR_STRING) ||
            (left == EXPR_BOOLEAN && right == EXPR_BOOLEAN))
            return EXPR_BOOLEAN;
        return 0;
    case OP_BEGINS:
    case OP_CONTAINS:
        return left == EXPR_STRING && right == EXPR_STRING ? EXPR_BOOLEAN : 0;
    case OP_INDEX:
    case OP_RINDEX:
        return left == EXPR_STRING && right == EXPR_STRING ? EXPR_INT : 0;
    case OP_AND:
    case OP_OR:
        return left == EXPR_BOOLEAN && right == EXPR_BOOLEAN ? EXPR_BOOLEAN : 0;
    case OP_PAIR:
        // The elements must have exactly the same type: 1 : 2 gives EXPR_PAIR_INT, but 1 : 2.0 is
        // a mismatch because no int is widened here.
        return left == right && is_value(left) ? pair_of(left) : 0;
    case OP_CHOOSE:
        // Unwraps the pair, so a boolean with EXPR_PAIR_FLOAT (62) gives EXPR_FLOAT (2).
        return left == EXPR_BOOLEAN && is_pair(right) ? element_of(right) : 0;
    case OP_SUBSTR:
        return left == EXPR_STRING && right == EXPR_PAIR_INT ? EXPR_STRING : 0;
    case OP_REPLACE:
        return left == EXPR_STRING && right == EXPR_PAIR_STRING ? EXPR_STRING : 0;
    default:
        return 0;
    }
}

// Result type of a prefix operator from its operand type; 0 on a mismatch.
int32_t prefix_type(int32_t op, int32_t operand)
{
    switch (op) {
    case OP_NEGATE:
    case OP_ABS:
        return is_number(operand) ? operand : 0;
    case OP_NOT:
        return operand == EXPR_BOOLEAN ? EXPR_BOOLEAN : 0;
    case OP_SQRT:
    case OP_RAND:
    case OP_LN:
    case OP_LOG:
    case OP_EXP:
    case OP_SIN:
    case OP_COS:
    case OP_TAN:
    case OP_ARCSIN:
    case OP_ARCCOS:
    case OP_ARCTAN:
        return is_number(operand) ? EXPR_FLOAT : 0;
    case OP_IRAND:
        return is_number(operand) ? EXPR_INT : 0;
    case OP_FLOAT:
        return is_value(operand) ? EXPR_FLOAT : 0;
    case OP_INT:
        return is_value(operand) ? EXPR_INT : 0;
    case OP_STRING:
        return is_value(operand) ? EXPR_STRING : 0;
    case OP_LEN:
    case OP_USAGE:
    case OP_TYPE:
    case OP_STRLEN:
        return operand == EXPR_STRING ? EXPR_INT : 0;
    case OP_BASENAME:
    case OP_DIRNAME:
    case OP_EXTENSION:
    case OP_SAFENAME:
        return operand == EXPR_STRING ? EXPR_STRING : 0;
    default:
        return 0;
    }
}

// Reads the operands' value_type, so both operands must have been bound before this node; the
// post-order walk in expr_bind provides that.
int bind_operator(expression_node *node)
{
    const expr_operator_word *entry = expr_operator_of(node->op);
    if (entry == nullptr)
        return ERR_EXPR_PARSE;
    int32_t type;
    // A prefix operator has its operand on the right and leaves left null, so only right is
    // checked.
    if (entry->prefix) {
        if (node->right == nullptr)
            return node->op == OP_NOT ? ERR_EXPR_OPERAND_COUNT : ERR_EXPR_NO_OPERAND;
        type = prefix_type(node->op, node->right->value_type);
    } else {
        if (node->left == nullptr || node->right == nullptr)
            return ERR_EXPR_OPERAND_COUNT;
        type = infix_type(node->op, node->left->value_type, node->right->value_type);
    }
    if (type == 0)
        return ERR_EXPR_TYPE_MISMATCH;
    node->value_type = type;
    return 0;
}

}  // namespace

int expr_bind(root_handle root, expression *expr, expression_node *node)
{
    return expr_visit_post_order(
        expr, node, [&](expression_node *field) { return bind_field(root, expr, field); },
        bind_operator);
}

}  // namespace ril
