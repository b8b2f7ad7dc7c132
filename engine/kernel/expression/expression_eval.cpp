// Per-record evaluation of a bound expression tree: field reads, arithmetic,
// comparisons, string operators, pairs and the choice.
//
// Int with int is computed exactly in 64 bits and fails the record with -411
// when the result leaves the int32 range; a float operand makes the whole
// operation a 32-bit float one.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernel/expression/expression_internal.h"
#include "kernel/platform/error_detail.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

namespace {

// Null string items read as "" everywhere; the node never writes through it.
char *const empty_text = const_cast<char *>("");

// Reads int_value for every type but float. Ints beyond 24 significant bits are rounded: 16777217
// becomes 16777216.0, so it compares equal to that float.
float as_float(const expression_node *node)
{
    return node->value_type == EXPR_FLOAT ? node->float_value : static_cast<float>(node->int_value);
}

bool both_int(const expression_node *node)
{
    return node->left->value_type == EXPR_INT && node->right->value_type == EXPR_INT;
}

// A field with one item serves every record, which lets it be combined with longer fields. For
// other lengths the record index must lie within the field, so an empty field always fails here.
int read_field(const expression *expr, expression_node *node)
{
    int32_t index = node->field_length == 1 ? 0 : expr->record_index;
    if (index < 0 || index >= node->field_length)
        return ERR_EXPR_ILLEGAL_VALUE;
    switch (node->value_type) {
    case EXPR_INT:
        node->int_value = static_cast<const int32_t *>(node->field_data)[index];
        return 0;
    case EXPR_FLOAT:
        node->float_value = static_cast<const float *>(node->field_data)[index];
        return 0;
    case EXPR_STRING: {
        char *item = static_cast<char *const *>(node->field_data)[index];
        node->string_value = item != nullptr ? item : empty_text;
        return 0;
    }
    default:
        return ERR_EXPR_UNKNOWN_TYPE;
    }
}

// Exact int power; a negative exponent goes through pow and truncates.
int int_power(expression_node *node, int64_t base, int64_t exponent)
{
    if (exponent < 0) {
        double value = std::trunc(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
        // The test is written as a negated range check because comparisons with NaN are false;
        // infinity is refused by it too. In-range results are truncated, so 2 to the power -1 is
        // 0.5 and becomes 0.
        if (!(value >= INT32_MIN && value <= INT32_MAX))
            return expr_refuse_value(node, " has no value");  // 0 to a negative power, or NaN
        return expr_set_int(node, static_cast<int64_t>(value));
    }
    // Bases 0, 1 and -1 never grow out of range, so the loop below would run for the whole
    // exponent, up to two billion steps. 0 to the power 0 gives 1.
    if (base == 0 || base == 1)
        return expr_set_int(node, exponent == 0 ? 1 : base);
    if (base == -1)
        return expr_set_int(node, exponent % 2 == 0 ? 1 : -1);
    int64_t result = 1;
    for (int64_t i = 0; i < exponent; i++) {
        result *= base;  // |base| >= 2: out of range within 32 steps
        // Stopping at the first value out of range keeps the product inside 64 bits: the previous
        // result and the base are each at most 2^31 in size. expr_set_int then refuses the value,
        // as for 2 to the power 31, while -2 to the power 31 still fits.
        if (result > INT32_MAX || result < INT32_MIN)
            return expr_set_int(node, result);
    }
    return expr_set_int(node, result);
}

// The operand types pick the branch, in line with infix_type: two ints are widened to 64 bits and
// range-checked by expr_set_int, anything else is computed in floats without a range check.
int eval_arithmetic(expression_node *node)
{
    const expression_node *left = node->left;
    const expression_node *right = node->right;
    if (both_int(node)) {
        int64_t a = left->int_value, b = right->int_value;
        switch (node->op) {
        case OP_ADD:
            return expr_set_int(node, a + b);
        case OP_MULTIPLY:
            return expr_set_int(node, a * b);
        case OP_DIVIDE:
            // Division truncates toward zero, so -7 / 2 is -3 and -7 modulo 2 is -1. The 64-bit
            // operands make -2147483648 / -1 well defined; its result 2147483648 is then refused
            // by expr_set_int.
            return b == 0 ? ERR_EXPR_DIVISION_BY_ZERO : expr_set_int(node, a / b);
        case OP_MODULO:
            return b == 0 ? ERR_EXPR_DIVISION_BY_ZERO : expr_set_int(node, a % b);
        case OP_POWER:
            return int_power(node, a, b);
        default:
            return ERR_EXPR_PARSE;
        }
    }
    float a = as_float(left), b = as_float(right);
    switch (node->op) {
    case OP_ADD:
        node->float_value = a + b;
        return 0;
    case OP_MULTIPLY:
        node->float_value = a * b;
        return 0;
    case OP_DIVIDE:
        // Also catches -0.0, which compares equal to 0.0.
        if (b == 0.0f)
            return ERR_EXPR_DIVISION_BY_ZERO;
        node->float_value = a / b;
        return 0;
    case OP_POWER:
        // Computed in double and narrowed at the end. An infinite or NaN result is stored as it
        // is, and compare_operands has a separate answer for NaN.
        node->float_value = static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b)));
        return 0;
    default:
        return ERR_EXPR_PARSE;
    }
}

int eval_concat(expression_node *node)
{
    const char *a = expr_text(node->left), *b = expr_text(node->right);
    size_t la = std::strlen(a), lb = std::strlen(b);
    char *text = static_cast<char *>(std::malloc(la + lb + 1));
    if (text != nullptr) {
        std::memcpy(text, a, la);
        // The extra byte copies the terminating NUL of the right text.
        std::memcpy(text + la, b, lb + 1);
    }
    // A failed malloc arrives here as null, which expr_set_owned_string turns into ERR_NO_MEMORY.
    return expr_set_owned_string(node, text);
}

// -1, 0 or 1 as left is below, equal to or above right.
int compare_operands(const expression_node *node)
{
    const expression_node *left = node->left;
    const expression_node *right = node->right;
    if (left->value_type == EXPR_STRING) {
        int c = std::strcmp(expr_text(left), expr_text(right));
        // strcmp promises only the sign of its result, while eval_comparison tests for exactly -1
        // and 1.
        return (c > 0) - (c < 0);
    }
    if (both_int(node) || left->value_type == EXPR_BOOLEAN)
        return (left->int_value > right->int_value) - (left->int_value < right->int_value);
    // 2 stands for "unordered" (a NaN): only != holds.
    float a = as_float(left), b = as_float(right);
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    return a == b ? 0 : 2;
}

// Each operator lists the compare_operands answers it accepts. The unordered answer 2 is named by
// none of them, so it makes only OP_NOT_EQUAL true, since that tests for anything but 0.
int eval_comparison(expression_node *node)
{
    int c = compare_operands(node);
    bool result = false;
    switch (node->op) {
    case OP_EQUAL:
        result = c == 0;
        break;
    case OP_LESS:
        result = c == -1;
        break;
    case OP_LESS_EQUAL:
        result = c == -1 || c == 0;
        break;
    case OP_GREATER:
        result = c == 1;
        break;
    case OP_GREATER_EQUAL:
        result = c == 1 || c == 0;
        break;
    case OP_NOT_EQUAL:
        result = c != 0;
        break;
    default:
        return ERR_EXPR_PARSE;
    }
    node->int_value = result ? 1 : 0;
    return 0;
}

// An empty right operand is handled apart in each case, since strstr and strncmp would report a
// match for it. BEGINS then holds only for an empty left text, CONTAINS only for a non-empty one,
// and INDEX and RINDEX give -1. Positions are byte offsets from 0.
int eval_string_test(expression_node *node)
{
    const char *s = expr_text(node->left), *t = expr_text(node->right);
    size_t lt = std::strlen(t);
    switch (node->op) {
    case OP_BEGINS:
        node->int_value = lt == 0 ? s[0] == '\0' : std::strncmp(s, t, lt) == 0;
        return 0;
    case OP_CONTAINS:
        node->int_value = lt == 0 ? s[0] != '\0' : std::strstr(s, t) != nullptr;
        return 0;
    case OP_INDEX: {
        const char *hit = lt == 0 ? nullptr : std::strstr(s, t);
        return expr_set_int(node, hit != nullptr ? hit - s : -1);
    }
    case OP_RINDEX: {
        // Matches may overlap: "aaa" RINDEX "aa" is 1.
        const char *last = nullptr;
        for (const char *hit = lt == 0 ? nullptr : std::strstr(s, t); hit != nullptr;
             hit = std::strstr(hit + 1, t))
            last = hit;
        return expr_set_int(node, last != nullptr ? last - s : -1);
    }
    default:
        return ERR_EXPR_PARSE;
    }
}

// Copies all the value fields without looking at which one is in use; the pair's value_type tells
// eval_choice which to read. The string stays borrowed from the operand and is valid only until
// that operand's string is released or replaced.
void store_pair_element(expr_pair_value *slot, const expression_node *operand)
{
    slot->int_value = operand->int_value;
    slot->float_value = operand->float_value;
    slot->string_value = operand->value_type == EXPR_STRING ? expr_text(operand) : nullptr;
}

// The pair node on the right has already stored both elements, so choosing is a copy of one slot:
// slot 0 when the condition is 1, otherwise slot 1.
int eval_choice(expression_node *node)
{
    const expr_pair_value &chosen = node->right->pair[node->left->int_value == 1 ? 0 : 1];
    switch (node->value_type) {
    case EXPR_INT:
    case EXPR_BOOLEAN:
        node->int_value = chosen.int_value;
        return 0;
    case EXPR_FLOAT:
        node->float_value = chosen.float_value;
        return 0;
    case EXPR_STRING:
        // Borrowed from the chosen operand, never released by this node.
        node->string_value = const_cast<char *>(chosen.string_value);
        return 0;
    default:
        return ERR_EXPR_UNKNOWN_TYPE;
    }
}

// Start counts bytes from 0, and both numbers are clamped to the text: "hello" with 1 : 3 gives
// "ell", with 3 : 10 gives "lo", and with 9 : 2 gives an empty text. Negative numbers fail the
// record.
int eval_substr(expression_node *node)
{
    const char *s = expr_text(node->left);
    int32_t start = node->right->pair[0].int_value;
    int32_t count = node->right->pair[1].int_value;
    if (start < 0 || count < 0)
        return expr_refuse_value(node, " needs a start and a length of 0 or more");
    size_t length = std::strlen(s);
    size_t from = static_cast<size_t>(start) < length ? static_cast<size_t>(start) : length;
    // Compares with the remaining length instead of adding start and count, so no sum can
    // overflow.
    size_t n = length - from < static_cast<size_t>(count) ? length - from : static_cast<size_t>(count);
    return expr_set_owned_string(node, copy_text(s + from, n));
}

// Works in two passes: the first counts the matches to size the buffer exactly, the second copies.
// Both must step over matches in the same way, or the buffer size would be wrong.
int eval_replace(expression_node *node)
{
    const char *s = expr_text(node->left);
    const char *old_text = node->right->pair[0].string_value;
    const char *new_text = node->right->pair[1].string_value;
    old_text = old_text != nullptr ? old_text : "";
    new_text = new_text != nullptr ? new_text : "";
    size_t length = std::strlen(s), lo = std::strlen(old_text), ln = std::strlen(new_text);
    size_t matches = 0;
    // An empty search text would match without advancing and loop forever, so it counts as no
    // match and the text is copied unchanged.
    if (lo > 0)
        for (const char *hit = std::strstr(s, old_text); hit != nullptr; hit = std::strstr(hit + lo, old_text))
            matches++;
    // Matches do not overlap. Replacing "aa" by "b" in "aaa" finds one match, so the size is 3 - 2
    // + 1 plus the NUL, and the result is "ba".
    char *text = static_cast<char *>(std::malloc(length - matches * lo + matches * ln + 1));
    if (text == nullptr)
        return ERR_NO_MEMORY;
    char *out = text;
    const char *from = s;
    for (size_t i = 0; i < matches; i++) {
        const char *hit = std::strstr(from, old_text);
        std::memcpy(out, from, static_cast<size_t>(hit - from));
        out += hit - from;
        std::memcpy(out, new_text, ln);
        out += ln;
        from = hit + lo;
    }
    // Copies the rest after the last match together with its NUL; with no matches this is the
    // whole text.
    std::strcpy(out, from);
    return expr_set_owned_string(node, text);
}

// Dispatches on op once the operands hold their values for this record. The types were checked by
// infix_type and prefix_type, so the handlers read the value fields without checking them again.
int eval_operator(root_handle root, expression_node *node)
{
    switch (node->op) {
    case OP_ADD:
        // The result type set at binding tells concatenation from addition.
        if (node->value_type == EXPR_STRING)
            return eval_concat(node);
        return eval_arithmetic(node);
    case OP_MULTIPLY:
    case OP_DIVIDE:
    case OP_MODULO:
    case OP_POWER:
        return eval_arithmetic(node);
    case OP_NEGATE:
        // Widening before the negation keeps -2147483648 defined: it becomes 2147483648, which
        // expr_set_int refuses.
        if (node->value_type == EXPR_INT)
            return expr_set_int(node, -int64_t{node->right->int_value});
        node->float_value = -node->right->float_value;
        return 0;
    case OP_EQUAL:
    case OP_LESS:
    case OP_LESS_EQUAL:
    case OP_GREATER:
    case OP_GREATER_EQUAL:
    case OP_NOT_EQUAL:
        return eval_comparison(node);
    case OP_BEGINS:
    case OP_CONTAINS:
    case OP_INDEX:
    case OP_RINDEX:
        return eval_string_test(node);
    case OP_AND:
        node->int_value = node->left->int_value && node->right->int_value;
        return 0;
    case OP_OR:
        node->int_value = node->left->int_value || node->right->int_value;
        return 0;
    case OP_NOT:
        node->int_value = !node->right->int_value;
        return 0;
    case OP_PAIR:
        store_pair_element(&node->pair[0], node->left);
        store_pair_element(&node->pair[1], node->right);
        return 0;
    case OP_CHOOSE:
        return eval_choice(node);
    case OP_SUBSTR:
        return eval_substr(node);
    case OP_REPLACE:
        return eval_replace(node);
    // The operators without a case here are handed to expr_eval_function, the only user of root in
    // this switch.
    default:
        return expr_eval_function(root, node);
    }
}

}  // namespace

// The single exit for int results that may not fit. Callers compute in 64 bits and pass the
// unrounded value, so the narrowing cast below never loses anything.
int expr_set_int(expression_node *node, int64_t value)
{
    if (value < INT32_MIN || value > INT32_MAX)
        return expr_refuse_value(node, " leaves the 32-bit range of whole numbers; with a float operand "
                                       "(written as 1.0) it is computed in floats");
    node->int_value = static_cast<int32_t>(value);
    return 0;
}

// Builds the text of the failed operation from the operands' current values, so it is meant for
// nodes whose operands are already evaluated. An infix node reads as left, word, right; a prefix
// node as the word with its operand in parentheses.
std::string expr_operation_text(const expression_node *node)
{
    const expr_operator_word *op = expr_operator_of(node->op);
    const std::string word = op != nullptr ? op->word : "?";
    std::string text;
    if (node->left != nullptr) {
        expr_append_value(&text, node->left);
        text += " " + word + " ";
    } else {
        text += word + "(";
    }
    // A pair has no single value to print, so its two operands are printed around a colon.
    if (node->right != nullptr && node->right->op == OP_PAIR) {
        expr_append_value(&text, node->right->left);
        text += " : ";
        expr_append_value(&text, node->right->right);
    } else if (node->right != nullptr) {
        expr_append_value(&text, node->right);
    }
    if (node->left == nullptr)
        text += ")";
    return text;
}

// The text in what is appended directly to the operation, so it has to begin with a blank.
int expr_refuse_value(const expression_node *node, const char *what)
{
    note_error_detail(ERR_EXPR_ILLEGAL_VALUE, expr_operation_text(node) + what);
    return ERR_EXPR_ILLEGAL_VALUE;
}

// Takes over text, which must come from malloc. The node's own result from an earlier record is
// freed first, so evaluating record after record does not pile up strings. Null means the
// allocation failed and leaves the node owning nothing.
int expr_set_owned_string(expression_node *node, char *text)
{
    // Without this test a string borrowed by "?" would be freed here although another node owns
    // it.
    if (node->owns_string)
        std::free(node->string_value);
    node->string_value = text;
    node->owns_string = text != nullptr;
    return text != nullptr ? 0 : ERR_NO_MEMORY;
}

int expr_eval(root_handle root, expression *expr, expression_node *node)
{
    // Both operands are always evaluated: AND, OR and "?" do not short-cut.
    return expr_visit_post_order(
        expr, node, [&](expression_node *field) { return read_field(expr, field); },
        [&](expression_node *op) { return eval_operator(root, op); });
}

void expr_release_results(expression_node *node)
{
    // Depth is bounded by the parser.
    if (node == nullptr)
        return;
    expr_release_results(node->left);
    expr_release_results(node->right);
    // Only operator nodes are reset. A literal keeps its string for the next record, and a field's
    // string belongs to the name space.
    if (node->kind != EXPR_NODE_OPERATOR)
        return;
    if (node->owns_string)
        std::free(node->string_value);
    // Borrowed pointers ("?" and pairs) may name strings just freed.
    node->string_value = nullptr;
    node->owns_string = false;
    node->pair[0].string_value = nullptr;
    node->pair[1].string_value = nullptr;
}

}  // namespace ril
