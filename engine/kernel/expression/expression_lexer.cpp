// Lexer and keyword table of the expression language.
#include <cstring>

#include "kernel/expression/expression_internal.h"
#include "kernel/numbers/numbers.h"

namespace ril {

namespace {

// Symbols and the upper-case words BEGINS ... ":" match only as written;
// AND, OR, NOT and the functions in any letter case.
constexpr expr_operator_word operator_words[] = {
    {"+", OP_ADD, 7, false, false},
    {"-", OP_NEGATE, 11, true, false},
    {"*", OP_MULTIPLY, 9, false, false},
    {"/", OP_DIVIDE, 9, false, false},
    {"%", OP_MODULO, 9, false, false},
    {"^", OP_POWER, 10, false, false},
    {"=", OP_EQUAL, 6, false, false},
    {"<", OP_LESS, 6, false, false},
    {"<=", OP_LESS_EQUAL, 6, false, false},
    {">", OP_GREATER, 6, false, false},
    {">=", OP_GREATER_EQUAL, 6, false, false},
    {"!=", OP_NOT_EQUAL, 6, false, false},
    {"BEGINS", OP_BEGINS, 6, false, false},
    {"CONTAINS", OP_CONTAINS, 6, false, false},
    {"INDEX", OP_INDEX, 6, false, false},
    {"RINDEX", OP_RINDEX, 6, false, false},
    {"AND", OP_AND, 4, false, true},
    {"OR", OP_OR, 3, false, true},
    {"NOT", OP_NOT, 5, true, true},
    {"?", OP_CHOOSE, 1, false, false},
    {":", OP_PAIR, 2, false, false},
    {"SUBSTR", OP_SUBSTR, 1, false, false},
    {"REPLACE", OP_REPLACE, 1, false, false},
    {"ABS", OP_ABS, 12, true, true},
    {"SQRT", OP_SQRT, 12, true, true},
    {"FLOAT", OP_FLOAT, 12, true, true},
    {"INT", OP_INT, 12, true, true},
    {"STRING", OP_STRING, 12, true, true},
    {"RAND", OP_RAND, 12, true, true},
    {"IRAND", OP_IRAND, 12, true, true},
    {"LN", OP_LN, 12, true, true},
    {"LOG", OP_LOG, 12, true, true},
    {"EXP", OP_EXP, 12, true, true},
    {"SIN", OP_SIN, 12, true, true},
    {"COS", OP_COS, 12, true, true},
    {"TAN", OP_TAN, 12, true, true},
    {"ARCSIN", OP_ARCSIN, 12, true, true},
    {"ARCCOS", OP_ARCCOS, 12, true, true},
    {"ARCTAN", OP_ARCTAN, 12, true, true},
    {"LEN", OP_LEN, 12, true, true},
    {"USAGE", OP_USAGE, 12, true, true},
    {"TYPE", OP_TYPE, 12, true, true},
    {"BASENAME", OP_BASENAME, 12, true, true},
    {"DIRNAME", OP_DIRNAME, 12, true, true},
    {"EXTENSION", OP_EXTENSION, 12, true, true},
    {"SAFENAME", OP_SAFENAME, 12, true, true},
    {"STRLEN", OP_STRLEN, 12, true, true},
};

// Tried in this order, so the two-character ones win.
constexpr const char *symbol_tokens[] = {"!=", "<=", ">=", "+", "-", "*", "/",
                                         "=",  "<",  ">",  ")", "(", "^", "%"};

// A word ends at any of these (so "?", ":", "." and quotes belong to words).
constexpr const char word_stops[] = "-+*/ \t\n=<>)(!^%";

char to_upper_ascii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equal_any_case(const std::string &token, const char *word)
{
    size_t n = std::strlen(word);
    if (token.size() != n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (to_upper_ascii(token[i]) != word[i])
            return false;
    return true;
}

// Quoted token starting at text[start]: up to the next quote of the same kind.
int lex_quoted(const char *text, size_t start, size_t *end, int missing_code)
{
    const char *close = std::strchr(text + start + 1, text[start]);
    if (close == nullptr)
        return missing_code;
    *end = static_cast<size_t>(close - text) + 1;
    return 0;
}

// Group starting at text[start]: up to the matching ")", quotes not special.
int lex_group(const char *text, size_t start, size_t *end)
{
    int depth = 0;
    for (size_t i = start; text[i] != '\0'; i++) {
        if (text[i] == '(')
            depth++;
        else if (text[i] == ')' && --depth == 0) {
            *end = i + 1;
            return 0;
        }
    }
    return ERR_EXPR_PARENTHESES;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The end of the word at text[start], which ended at `end`: a number whose
// exponent has a sign ("1.5e-07") goes on past the sign, which would end
// any other word.
size_t word_end(const char *text, size_t start, size_t end)
{
    if (end - start < 2 || (text[end - 1] != 'e' && text[end - 1] != 'E') ||
        (text[end] != '-' && text[end] != '+') || !is_digit(text[end + 1]))
        return end;
    bool digit = false;
    for (size_t i = start; i < end - 1; i++) {
        if (!is_digit(text[i]) && text[i] != '.')
            return end;
        digit = digit || is_digit(text[i]);
    }
    return digit ? end + 1 + std::strcspn(text + end + 1, word_stops) : end;
}

size_t lex_symbol(const char *text, size_t start)
{
    for (const char *symbol : symbol_tokens) {
        size_t n = std::strlen(symbol);
        if (std::strncmp(text + start, symbol, n) == 0)
            return n;
    }
    return 0;
}

}  // namespace

int expr_lex(const char *text, size_t *pos, std::string *token)
{
    size_t start = *pos;
    while (is_c_space(text[start]))
        start++;
    *pos = start;
    if (text[start] == '\0')
        return EXPR_LEX_END;

    size_t end = start;
    int rc = 0;
    switch (text[start]) {
    case '"':
        rc = lex_quoted(text, start, &end, ERR_EXPR_STRING_DELIMITER);
        break;
    case '\'':
        rc = lex_quoted(text, start, &end, ERR_EXPR_FIELD_DELIMITER);
        break;
    case '(':
        rc = lex_group(text, start, &end);
        break;
    default:
        end = start + lex_symbol(text, start);
        if (end == start)
            end = word_end(text, start, start + std::strcspn(text + start, word_stops));
        break;
    }
    if (rc != 0)
        return rc;
    // A lone "!" (not "!=") would be an empty word that never advances.
    if (end == start || end - start > static_cast<size_t>(expr_max_token))
        return ERR_EXPR_PARSE;
    token->assign(text + start, end - start);
    *pos = end;
    return EXPR_LEX_TOKEN;
}

const expr_operator_word *expr_keyword(const std::string &token)
{
    for (const expr_operator_word &entry : operator_words) {
        if (entry.any_case ? equal_any_case(token, entry.word) : token == entry.word)
            return &entry;
    }
    return nullptr;
}

const expr_operator_word *expr_operator_of(int32_t code)
{
    for (const expr_operator_word &entry : operator_words)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

int expr_precedence(int32_t code)
{
    const expr_operator_word *entry = expr_operator_of(code);
    return entry != nullptr ? entry->precedence : 0;
}

}  // namespace ril
