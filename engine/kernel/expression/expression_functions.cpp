// The prefix functions of the expression language: numeric functions, random
// draws, conversions, entry queries and path functions.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kernel/expression/expression_internal.h"
#include "kernel/namespace/frames.h"
#include "kernel/numbers/numbers.h"
#include "kernel/numbers/random.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

namespace {

// Evaluates one prefix function node from its already evaluated right operand and stores the
// result in the node itself. expr_eval_function handles conversions, entry queries and text
// functions by operator code, and passes what remains to eval_numeric with the operand widened to
// double. Path and text results are fresh copies that the node takes over through
// expr_set_owned_string, while a value outside a function's domain ends in expr_refuse_value,
// which fails the record. expr_append_value stands apart and writes a finished value for the tree
// trace.
double as_double(const expression_node *node)
{
    return node->value_type == EXPR_FLOAT ? static_cast<double>(node->float_value)
                                          : static_cast<double>(node->int_value);
}

// Truncates toward zero; false for NaN, infinities and values outside int32.
bool truncate_to_int(double value, int32_t *out)
{
    double whole = std::trunc(value);
    // The test is written as a negated "inside" check because every comparison with NaN is false,
    // so NaN is refused too. Truncating first lets 2147483647.9 pass as 2147483647.
    if (!(whole >= INT32_MIN && whole <= INT32_MAX))
        return false;
    *out = static_cast<int32_t>(whole);
    return true;
}

// The reason texts begin with a space because expr_refuse_value puts them right after the
// operation.
constexpr const char *beyond_whole_numbers = " leaves the 32-bit range of whole numbers";

int set_float(expression_node *node, double value)
{
    node->float_value = static_cast<float>(value);
    return 0;
}

// A path splits at its last "/", or at its last "\" when it has none.
const char *last_separator(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash != nullptr ? slash : std::strrchr(path, '\\');
}

// Answers a pointer into path, not a copy, so it is valid only as long as path is.
const char *name_part(const char *path)
{
    const char *separator = last_separator(path);
    return separator != nullptr ? separator + 1 : path;
}

char *base_name(const char *path)
{
    // Only the name is searched for a dot, so "a.b/c.tar.gz" gives "c": the cut is at the first
    // dot after the last separator.
    const char *name = name_part(path);
    // A leading "." belongs to the name (".profile", ".config.old" -> ".config").
    const char *dot = std::strchr(name[0] == '.' ? name + 1 : name, '.');
    return copy_text(name, dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name));
}

char *dir_name(const char *path)
{
    // The separator itself is left out: "a/b/c" gives "a/b", and a path without one gives ".".
    const char *separator = last_separator(path);
    if (separator == nullptr)
        return copy_text(".", 1);
    return copy_text(path, static_cast<size_t>(separator - path));
}

char *extension(const char *path)
{
    // Counterpart of the cut in base_name: "c.tar.gz" gives "tar.gz", and a name without a dot
    // gives an empty text rather than null.
    const char *dot = std::strchr(name_part(path), '.');
    const char *rest = dot != nullptr ? dot + 1 : "";
    return copy_text(rest, std::strlen(rest));
}

char *safe_name(const char *path)
{
    // Works on a copy because the operand still owns its text; a null copy is passed on, and
    // expr_set_owned_string turns it into -2.
    char *copy = copy_text(path, std::strlen(path));
    if (copy != nullptr)
        for (char *p = copy; *p != '\0'; p++)
            if (*p == ':' || *p == '/' || *p == '\\')
                *p = '_';
    return copy;
}

char *to_string(const expression_node *operand)
{
    char buffer[64];
    switch (operand->value_type) {
    case EXPR_INT: {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, operand->int_value);
        // to_chars writes no terminating zero, so the length has to come from result.ptr.
        return copy_text(buffer, static_cast<size_t>(result.ptr - buffer));
    }
    case EXPR_FLOAT: {
        int length = format_fixed(buffer, sizeof buffer, operand->float_value, 6);
        return copy_text(buffer, length > 0 ? static_cast<size_t>(length) : 0);
    }
    case EXPR_BOOLEAN:
        return operand->int_value ? copy_text("TRUE", 4) : copy_text("FALSE", 5);
    default: {
        const char *text = expr_text(operand);
        return copy_text(text, std::strlen(text));
    }
    }
}

// A float loses its fraction toward zero (-2.9 becomes -2); ints and booleans share int_value and
// are copied as they are.
int to_int(expression_node *node, const expression_node *operand)
{
    switch (operand->value_type) {
    case EXPR_FLOAT:
        return truncate_to_int(operand->float_value, &node->int_value) ? 0
                                                                        : expr_refuse_value(node, beyond_whole_numbers);
    case EXPR_STRING:
        // A text whose number does not fit fails the record as a float would.
        return read_int32(expr_text(operand), &node->int_value)
                   ? 0
                   : expr_refuse_value(node, " is no whole number within 32 bits");
    default:
        node->int_value = operand->int_value;
        return 0;
    }
}

// LEN, USAGE and TYPE of the entry at a path; -1 when nothing has it.
int entry_query(root_handle root, expression_node *node, const char *path)
{
    int type = 0, usage = 0, count = 0;
    void *data = nullptr;
    // A failed lookup is a result, not an error: the node gets -1 and the record goes on.
    if (get_entry_data(root, path, &type, &usage, &count, &data) != 0) {
        node->int_value = -1;
        return 0;
    }
    node->int_value = node->op == OP_LEN ? count : node->op == OP_USAGE ? usage : type;
    return 0;
}

int random_float(expression_node *node, double x)
{
    if (x <= 0.0)
        return expr_refuse_value(node, " needs an operand above 0");
    // Dividing by a double keeps the fraction, so a draw of 16384 with x = 10 gives 5.
    return set_float(node, next_random() / 32768.0 * x);
}

int random_int(expression_node *node, double x)
{
    int32_t n = 0;
    // The lower bound is checked before truncation, so n is at least 1 and the remainder below
    // never divides by zero. An operand of 2.7 counts as 2.
    if (x < 1.0 || !truncate_to_int(x, &n))
        return expr_refuse_value(node, " needs an operand of 1 or more within 32 bits");
    node->int_value = next_random() % n;
    return 0;
}

// Read after the operation, as in "SQRT(-1) has no value: its operand is below 0".
constexpr const char *below_zero = " has no value: its operand is below 0";
constexpr const char *not_above_zero = " has no value: its operand is not above 0";
constexpr const char *outside_one = " has no value: its operand lies outside -1 to 1";

int eval_numeric(expression_node *node, double x)
{
    switch (node->op) {
    case OP_SQRT:
        return x < 0.0 ? expr_refuse_value(node, below_zero) : set_float(node, std::sqrt(x));
    case OP_LN:
        // Zero is refused here, unlike for SQRT, because the logarithm has no finite value there.
        return x <= 0.0 ? expr_refuse_value(node, not_above_zero) : set_float(node, std::log(x));
    case OP_LOG:
        return x <= 0.0 ? expr_refuse_value(node, not_above_zero) : set_float(node, std::log10(x));
    case OP_EXP:
        return set_float(node, std::exp(x));
    case OP_SIN:
        return set_float(node, std::sin(x));
    case OP_COS:
        return set_float(node, std::cos(x));
    case OP_TAN:
        return set_float(node, std::tan(x));
    case OP_ARCSIN:
        return x < -1.0 || x > 1.0 ? expr_refuse_value(node, outside_one) : set_float(node, std::asin(x));
    case OP_ARCCOS:
        return x < -1.0 || x > 1.0 ? expr_refuse_value(node, outside_one) : set_float(node, std::acos(x));
    case OP_ARCTAN:
        return set_float(node, std::atan(x));
    case OP_RAND:
        return random_float(node, x);
    case OP_IRAND:
        return random_int(node, x);
    // Reached by an operator code that neither switch knows.
    default:
        return ERR_EXPR_PARSE;
    }
}

}  // namespace

// Needs a right operand, which is read unchecked, and a value_type already set on the node, since
// ABS chooses its branch by it.
int expr_eval_function(root_handle root, expression_node *node)
{
    const expression_node *operand = node->right;
    switch (node->op) {
    case OP_ABS:
        // The operand is widened to 64 bits first: the absolute value of -2147483648 is
        // 2147483648, which expr_set_int can then refuse with -411 instead of overflowing.
        if (node->value_type == EXPR_INT)
            return expr_set_int(node, std::llabs(int64_t{operand->int_value}));
        node->float_value = std::fabs(operand->float_value);
        return 0;
    case OP_FLOAT:
        // A text has no numeric field to widen, so it is parsed; other types go through as_double.
        if (operand->value_type == EXPR_STRING)
            return set_float(node, read_double(expr_text(operand)));
        return set_float(node, as_double(operand));
    case OP_INT:
        return to_int(node, operand);
    case OP_STRING:
        return expr_set_owned_string(node, to_string(operand));
    case OP_LEN:
    case OP_USAGE:
    case OP_TYPE:
        return entry_query(root, node, expr_text(operand));
    case OP_STRLEN:
        return expr_set_int(node, static_cast<int64_t>(std::strlen(expr_text(operand))));
    case OP_BASENAME:
        return expr_set_owned_string(node, base_name(expr_text(operand)));
    case OP_DIRNAME:
        return expr_set_owned_string(node, dir_name(expr_text(operand)));
    case OP_EXTENSION:
        return expr_set_owned_string(node, extension(expr_text(operand)));
    case OP_SAFENAME:
        return expr_set_owned_string(node, safe_name(expr_text(operand)));
    default:
        return eval_numeric(node, as_double(operand));
    }
}

void expr_append_value(std::string *out, const expression_node *node)
{
    char buffer[64];
    switch (node->value_type) {
    case EXPR_INT: {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, node->int_value);
        out->append(buffer, result.ptr);
        break;
    }
    case EXPR_FLOAT:
        // A negative answer means the formatting failed, and then nothing is appended.
        if (format_fixed(buffer, sizeof buffer, node->float_value, 6) >= 0)
            out->append(buffer);
        break;
    case EXPR_STRING:
        out->append(expr_text(node));
        break;
    case EXPR_BOOLEAN:
        out->append(node->int_value ? "TRUE" : "FALSE");
        break;
    default:
        break;  // a pair shows no value
    }
}

}  // namespace ril
