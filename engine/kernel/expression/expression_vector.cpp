// eval_expression_vector: parse and bind once, then one walk over the tree
// per record into a new vector that belongs to the caller.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kernel/expression/expression_internal.h"
#include "kernel/interpreter/messages.h"
#include "kernel/numbers/numbers.h"
#include "kernel/platform/error_detail.h"
#include "kernel/namespace/typed_vectors.h"

namespace ril {

namespace {

// The tree as the verbose trace writes it: {left word right => value}.
void append_tree(std::string *out, const expression_node *node)
{
    // Each node writes one brace pair around its operands, its operator word and its value, so the
    // nesting of the braces mirrors the tree. A node without an operator entry writes only its
    // operands, if it has some, and its value, with no arrow.
    out->push_back('{');
    if (node->left != nullptr)
        append_tree(out, node->left);
    const expr_operator_word *entry =
        node->kind == EXPR_NODE_OPERATOR ? expr_operator_of(node->op) : nullptr;
    if (entry != nullptr) {
        out->push_back(' ');
        out->append(entry->word);
        out->push_back(' ');
    }
    if (node->right != nullptr)
        append_tree(out, node->right);
    if (entry != nullptr)
        out->append(" => ");
    expr_append_value(out, node);
    out->push_back('}');
}

int print_tree(const expression_node *root)
{
    // The line is built whole before it is printed, so running out of memory prints nothing and
    // becomes an error code that evaluate_records can clean up after.
    try {
        std::string line(" ");
        append_tree(&line, root);
        msg_print(line.c_str());
        return 0;
    } catch (const std::bad_alloc &) {
        return ERR_NO_MEMORY;
    }
}

int vector_type_of(int32_t value_type)
{
    // Booleans share the int vector. A type with no vector form gives 0, which evaluate_vector
    // turns into ERR_EXPR_UNKNOWN_TYPE before it allocates.
    switch (value_type) {
    case EXPR_INT:
    case EXPR_BOOLEAN:
        return 1;
    case EXPR_FLOAT:
        return 2;
    case EXPR_STRING:
        return 3;
    default:
        return 0;
    }
}

size_t item_size(int type)
{
    return type == 1 ? sizeof(int32_t) : type == 2 ? sizeof(float) : sizeof(char *);
}

void free_vector(int type, void *vector, int stored)
{
    // Only the first stored items hold strings. The rest of the block is uninitialised memory, so
    // a count that is too high would free garbage pointers.
    if (type == 3)
        for (int i = 0; i < stored; i++)
            std::free(static_cast<char **>(vector)[i]);
    std::free(vector);
}

// Stores the root's value as item i; -2 when a string copy fails.
int store_value(const expression_node *root, int type, void *vector, int i)
{
    switch (type) {
    case 1:
        static_cast<int32_t *>(vector)[i] = root->int_value;
        return 0;
    case 2:
        static_cast<float *>(vector)[i] = root->float_value;
        return 0;
    default: {
        const char *text = expr_text(root);
        // The vector needs its own copy, because the tree's text may be released or replaced at
        // the next record while the vector goes on to the caller.
        char *copy = copy_text(text, std::strlen(text));
        if (copy == nullptr)
            return ERR_NO_MEMORY;
        static_cast<char **>(vector)[i] = copy;
        return 0;
    }
    }
}

// Whether any operator of the tree builds or borrows strings, which must be
// released after every record; pure numeric trees skip that walk.
bool makes_strings(const expression_node *node)
{
    if (node == nullptr)
        return false;
    // The result type of the node itself decides here; a string operator below a numeric or
    // boolean one is found by the recursion.
    if (node->kind == EXPR_NODE_OPERATOR &&
        (node->value_type == EXPR_STRING || node->value_type == EXPR_PAIR_STRING))
        return true;
    return makes_strings(node->left) || makes_strings(node->right);
}

// A record that fails says which one it is, after what its operation noted.
int at_record(int code, int record)
{
    // The detail is taken out and noted again with the prefix. Records count from 0, so a failure
    // in the fourth one reads "Record 3: ...".
    const std::string detail = take_error_detail(code);
    if (!detail.empty())
        note_error_detail(code, "Record " + std::to_string(record) + ": " + detail);
    return code;
}

int evaluate_records(root_handle root, expression *expr, int type, void *vector, int verbose,
                     const char *failure_text)
{
    // The failure value replaces failing records of boolean expressions only. Those use type 1,
    // which is what makes the int32_t store in the loop valid.
    const bool use_failure = failure_text != nullptr && expr->root->value_type == EXPR_BOOLEAN;
    const int32_t failure_value = failure_text != nullptr ? read_long(failure_text) : 0;
    const bool release = makes_strings(expr->root);
    for (int i = 0; i < expr->record_count; i++) {
        expr->record_index = i;
        int rc = expr_eval(root, expr, expr->root);
        // With a failure value in place the record counts as stored, and the walk goes on to the
        // next one.
        if (rc != 0 && use_failure) {
            static_cast<int32_t *>(vector)[i] = failure_value;
            rc = 0;
        } else if (rc == 0) {
            rc = store_value(expr->root, type, vector, i);
        }
        if (rc != 0) {
            expr_release_results(expr->root);
            // Item i was not stored, so only the items before it are freed: a failure at i = 2
            // frees strings 0 and 1.
            free_vector(type, vector, i);
            return expr->record_count > 1 ? at_record(rc, i) : rc;
        }
        // The trace reads the values in the nodes, so it has to run before the results are
        // released.
        if (verbose)
            rc = print_tree(expr->root);
        if (release)
            expr_release_results(expr->root);
        if (rc != 0) {
            // Here item i is already stored, hence i + 1.
            free_vector(type, vector, i + 1);
            return rc;
        }
    }
    return 0;
}

int evaluate_vector(root_handle root, const char *text, int *type, int *count, void **vector,
                    int verbose, const char *failure_text)
{
    expression expr{nullptr, nullptr, 1, 0};
    int rc = expr_parse(text, &expr);
    if (rc != 0)
        return rc;
    // The record count and the root's type are read only after binding has succeeded.
    rc = expr_bind(root, &expr, expr.root);
    if (rc != 0) {
        expr_free(&expr);
        return rc;
    }
    *count = expr.record_count;
    *type = vector_type_of(expr.root->value_type);
    if (*type == 0) {
        expr_free(&expr);
        return ERR_EXPR_UNKNOWN_TYPE;
    }
    // At least one byte, so that an empty result is still a vector.
    size_t items = expr.record_count > 0 ? static_cast<size_t>(expr.record_count) : 0;
    void *values = std::malloc(items > 0 ? items * item_size(*type) : 1);
    if (values == nullptr) {
        expr_free(&expr);
        return ERR_NO_MEMORY;
    }
    rc = evaluate_records(root, &expr, *type, values, verbose, failure_text);
    expr_free(&expr);
    // The vector is handed over on success only; on failure evaluate_records has already freed it.
    // Type and count may be set by then, so a caller must go by the return code.
    if (rc == 0)
        *vector = values;
    return rc;
}

}  // namespace

int eval_expression_vector(root_handle root, const char *text, int *type, int *count,
                           void **vector, int verbose, const char *failure_text)
{
    // The outputs are cleared before parsing, so a failure leaves a null vector. On success the
    // caller frees the vector, and for type 3 each string in it first.
    if (type == nullptr || count == nullptr || vector == nullptr)
        return ERR_BAD_PARAMETERS;
    *vector = nullptr;
    *type = 0;
    *count = 0;
    return evaluate_vector(root, text, type, count, vector, verbose, failure_text);
}

}  // namespace ril
