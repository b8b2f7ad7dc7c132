// The expression language: a lexer, a parser that builds a tree of
// expression_node records, a binding step that attaches field references to
// fields of the name space and checks operand types, and a per-record
// evaluator. eval_expression_vector runs all of them for every record.
//
// "if" and "while" call expr_parse, expr_bind, expr_eval and expr_free in
// that order with record count 1 and record index 0 and read the root's
// int_value. Every call answers 0 or a negative result code.
#pragma once

#include <stdint.h>

#include "ril.h"

namespace ril {

// Longest text of one token or group.
constexpr int expr_max_token = 4095;
// Deepest tree the parser accepts (-402 beyond); keeps the recursive walks
// well inside the stack.
constexpr int expr_max_depth = 4096;

// expression_node.kind
constexpr int32_t EXPR_NODE_NEW = -1;
constexpr int32_t EXPR_NODE_OPERATOR = 0;  // operator or function
constexpr int32_t EXPR_NODE_LITERAL = 1;
constexpr int32_t EXPR_NODE_FIELD = 2;     // field reference

// expression_node.value_type
constexpr int32_t EXPR_INT = 1;
constexpr int32_t EXPR_FLOAT = 2;
constexpr int32_t EXPR_STRING = 3;
constexpr int32_t EXPR_BOOLEAN = 40;
constexpr int32_t EXPR_UNBOUND = 50;       // field reference before binding
constexpr int32_t EXPR_PAIR_INT = 61;      // ":" pairs: element type + 60
constexpr int32_t EXPR_PAIR_FLOAT = 62;
constexpr int32_t EXPR_PAIR_STRING = 63;
constexpr int32_t EXPR_PAIR_BOOLEAN = 64;

// expression_node.op
enum expr_operator : int32_t {
    OP_NONE = 0,
    OP_ADD = 1,
    OP_NEGATE = 2,
    OP_MULTIPLY = 3,
    OP_DIVIDE = 4,
    OP_MODULO = 5,
    OP_EQUAL = 10,
    OP_LESS = 11,
    OP_LESS_EQUAL = 12,
    OP_GREATER = 13,
    OP_GREATER_EQUAL = 14,
    OP_NOT_EQUAL = 15,
    OP_BEGINS = 16,
    OP_CONTAINS = 17,
    OP_AND = 20,
    OP_OR = 21,
    OP_NOT = 22,
    OP_ABS = 30,
    OP_POWER = 40,
    OP_SQRT = 41,
    OP_FLOAT = 50,
    OP_INT = 51,
    OP_STRING = 52,
    OP_RAND = 60,
    OP_IRAND = 61,
    OP_LN = 70,
    OP_LOG = 71,
    OP_EXP = 72,
    OP_SIN = 80,
    OP_COS = 81,
    OP_TAN = 82,
    OP_ARCSIN = 83,
    OP_ARCCOS = 84,
    OP_ARCTAN = 85,
    OP_LEN = 90,
    OP_USAGE = 91,
    OP_TYPE = 92,
    OP_BASENAME = 100,
    OP_DIRNAME = 101,
    OP_EXTENSION = 102,
    OP_SAFENAME = 103,
    OP_CHOOSE = 110,  // "?"
    OP_PAIR = 111,    // ":"
    OP_SUBSTR = 120,
    OP_REPLACE = 121,
    OP_INDEX = 122,
    OP_RINDEX = 123,
    OP_STRLEN = 124,
};

// One element of a ":" pair; "?" copies the chosen one into its own value.
struct expr_pair_value {
    int32_t int_value;          // int, or boolean 1/0
    float float_value;
    const char *string_value;   // borrowed from the operand node
};

struct expression_node {
    int32_t kind;               // EXPR_NODE_*
    int32_t op;                 // expr_operator, for operators
    expression_node *left;      // null for prefix operators
    expression_node *right;
    int32_t value_type;         // EXPR_INT ... EXPR_PAIR_BOOLEAN
    int32_t int_value;          // also the boolean value
    float float_value;
    char *string_value;         // literal (owned), field item (borrowed),
                                // operator result (owned while owns_string)
    char *field_name;           // owned path of a field reference
    int32_t field_length;       // item count of the bound field
    void *field_data;           // item array of the bound field (borrowed)
    expression_node *parent;
    bool owns_string;           // string_value is an operator's result for this record
    expr_pair_value pair[2];    // ":" nodes: the two elements
};

struct expression {
    expression_node *root;      // null while empty
    expression_node *current;   // the parser's insertion point
    int32_t record_count;       // set to 1 before binding; binding sets it
    int32_t record_index;       // the record expr_eval evaluates
};

// Builds the tree of text into expr, whose root and current must be null.
// After a failure nothing stays allocated.
int expr_parse(const char *text, expression *expr);

// Binds the field references of node's subtree (pass expr->root) and checks
// operand types bottom-up; expr->record_count must be 1 on entry.
int expr_bind(root_handle root, expression *expr, expression_node *node);

// Evaluates node's subtree for expr->record_index; the result stays in the
// node's value fields. Strings that operators build stay allocated until
// expr_release_results or expr_free.
int expr_eval(root_handle root, expression *expr, expression_node *node);

// Releases the strings that operators built in the last evaluation.
void expr_release_results(expression_node *node);

// Frees the tree and clears root and current.
void expr_free(expression *expr);

// Evaluates text once per record into a new vector owned by the caller
// (an ordinary malloc block, also when count is 0): *type 1 int32 (ints and
// booleans as 1/0), 2 float, 3 char* copies each malloc'ed. A failing record
// stores the value of failure_text (atol-like) when it is given and the
// expression is boolean; every other failure fails the call and leaves
// *vector null. verbose prints each record's evaluated tree.
int eval_expression_vector(root_handle root, const char *text, int *type, int *count,
                           void **vector, int verbose, const char *failure_text);

}  // namespace ril
