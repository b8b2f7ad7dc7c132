// The tokeniser, the token arena and the engine-wide token cursor.
#include "kernel/interpreter/tokens.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "kernel/numbers/numbers.h"
#include "kernel/platform/error_detail.h"
#include "ril.h"

namespace ril {
namespace {

// Every node and text of the current line, bump-allocated in 16-byte steps.
// Static storage: it exists from load time and is never freed.
alignas(16) char token_arena[token_arena_size];
size_t arena_used = 0;

token *list_head = nullptr;
token *list_tail = nullptr;
token *cursor = nullptr;

void *arena_alloc(size_t n)
{
    size_t rounded = (n + 15) & ~static_cast<size_t>(15);
    if (rounded > token_arena_size - arena_used)
        return nullptr;
    void *at = token_arena + arena_used;
    arena_used += rounded;
    return at;
}

// Copies [start, start + n) into the arena as a new token at the end of the
// list; quotes are dropped unless keep_quotes.
int append_token(const char *start, size_t n, bool keep_quotes)
{
    auto *node = static_cast<token *>(arena_alloc(sizeof(token)));
    auto *text = node ? static_cast<char *>(arena_alloc(n + 1)) : nullptr;
    if (!text) {
        note_error_detail(ERR_NO_MEMORY, "The line holds more words than a line of " +
                                             std::to_string(token_arena_size / 32 * 2) + " characters can");
        return ERR_NO_MEMORY;
    }
    size_t k = 0;
    for (size_t i = 0; i < n; i++)
        if (keep_quotes || start[i] != '"')
            text[k++] = start[i];
    text[k] = '\0';
    node->text = text;
    node->next = nullptr;
    if (list_tail)
        list_tail->next = node;
    else
        list_head = node;
    list_tail = node;
    return 0;
}

// The index of the list option that the word at p ("-" already skipped)
// names, or -1. A list option word is one followed by white space; *at_end is
// set when the word is followed directly by the end of the line or "#".
int list_option_at(const char *p, const char *words, bool *at_end)
{
    *at_end = false;
    int index = 0;
    const char *w = words;
    while (*w) {
        while (*w == ' ')
            w++;
        if (!*w)
            break;
        size_t len = std::strcspn(w, " ");
        if (std::strncmp(p, w, len) == 0) {
            char after = p[len];
            if (is_c_space(after))
                return index;
            if (after == '\0' || after == '#') {
                *at_end = true;
                return -1;
            }
        }
        w += len;
        index++;
    }
    return -1;
}

// The end character of list option index, outside double quotes, from p on.
const char *find_list_end(const char *p, char end)
{
    bool quoted = false;
    for (; *p; p++) {
        if (*p == '"')
            quoted = !quoted;
        else if (*p == end && !quoted)
            return p;
    }
    return nullptr;
}

// The end character of the list option at p (its word without the "-"), or 0.
char list_end_of(const char *p, const char *words, const char *ends)
{
    int index = 0;
    for (const char *w = words; *w;) {
        while (*w == ' ')
            w++;
        const size_t len = std::strcspn(w, " ");
        if (len > 0 && std::strncmp(p, w, len) == 0)
            return index < static_cast<int>(std::strlen(ends)) ? ends[index] : 0;
        w += len;
        index++;
    }
    return 0;
}

// A list option whose text does not end in its character: the line ends first.
// p at the option's "-".
int refuse_list_option(const char *p, char end)
{
    std::string text = "Option " + std::string(p, std::strcspn(p, " \t\n\r\v\f#")) + " needs its text";
    if (end)
        text += std::string(" and a \"") + end + "\" after it";
    note_error_detail(ERR_BAD_PARAMETERS, std::move(text));
    return ERR_BAD_PARAMETERS;
}

}  // namespace

void reset_tokens()
{
    arena_used = 0;
    list_head = list_tail = cursor = nullptr;
}

int tokenize_line(const char *line, const char **args, const char *option_words,
                  const char *option_ends)
{
    reset_tokens();
    static const char empty[] = "";
    if (args)
        *args = empty;
    if (!line)
        return 0;
    const char *p = line;
    if (*p == '@')
        p++;
    const char *list_end = nullptr;  // the end of the pending list value
    for (;;) {
        while (is_c_space(*p))
            p++;
        if (*p == '\0' || *p == '#')
            return 0;
        const char *start = p;
        int rc;
        if (list_end) {
            rc = append_token(start, static_cast<size_t>(list_end - start), true);
            p = list_end + 1;
            list_end = nullptr;
        } else {
            if (*p == '-' && option_words) {
                bool at_end;
                int option = list_option_at(p + 1, option_words, &at_end);
                if (at_end)
                    return refuse_list_option(p, option_ends ? list_end_of(p + 1, option_words, option_ends) : 0);
                if (option >= 0) {
                    if (!option_ends || static_cast<size_t>(option) >= std::strlen(option_ends))
                        return ERR_NO_CALLBACK;
                    const char *word_end = p + 1 + std::strcspn(p + 1, " \t\n\r\v\f");
                    list_end = find_list_end(word_end, option_ends[option]);
                    if (!list_end)
                        return refuse_list_option(p, option_ends[option]);
                }
            }
            // A "#" outside double quotes begins the line's comment.
            bool quoted = false;
            while (*p && (quoted || (*p != '#' && !is_c_space(*p)))) {
                if (*p == '"')
                    quoted = !quoted;
                p++;
            }
            if (quoted) {
                note_error_detail(ERR_BAD_PARAMETERS, std::string("A double quote is not closed: ") + start);
                return ERR_BAD_PARAMETERS;
            }
            rc = append_token(start, static_cast<size_t>(p - start), *start == '-');
        }
        if (rc != 0)
            return rc;
        if (args && list_head == list_tail) {
            *args = p;
            if (**args == ' ')
                (*args)++;
        }
    }
}

const char *first_token()
{
    cursor = list_head;
    return cursor ? cursor->text : nullptr;
}

const char *current_token()
{
    return cursor ? cursor->text : nullptr;
}

const char *next_token()
{
    if (cursor)
        cursor = cursor->next;
    return cursor ? cursor->text : nullptr;
}

const token *token_list()
{
    return list_head;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text after one leading "-" that a digit follows; null when the text
// starts with a "-" that no digit follows.
const char *unsigned_part(const char *text)
{
    if (!text)
        return nullptr;
    if (*text == '-')
        return is_digit(text[1]) ? text + 1 : nullptr;
    return text;
}

}  // namespace

bool is_integer_text(const char *text)
{
    const char *p = unsigned_part(text);
    if (!p || !*p)
        return false;
    for (; *p; p++)
        if (!is_digit(*p))
            return false;
    return true;
}

bool is_real_text(const char *text)
{
    const char *p = unsigned_part(text);
    if (!p)
        return false;
    bool digit = false;
    for (; *p && *p != 'e' && *p != 'E'; p++) {
        if (is_digit(*p))
            digit = true;
        else if (*p != '.')
            return false;
    }
    if (!digit || !*p)
        return digit;
    const char *end = exponent_end(p);
    return end != p && *end == '\0';
}

}  // namespace ril
