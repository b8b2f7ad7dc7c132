// The tokens of the current command line and the one engine-wide cursor over
// them.
//
// The executor tokenises every line it runs, nested lines included, into one
// list that lives in a 128 KB arena; each tokenising resets the arena. So token
// texts are valid only until the next command line runs: a module reads (or
// copies) every option it needs before it runs a nested line.
//
// Reading options: on entry to a module the cursor stands on the command word.
//
//     for (const char *opt = next_token(); opt; opt = next_token()) {
//         if (!strcmp(opt, "-fout")) {
//             if (!(name = next_token())) return ERR_BAD_PARAMETERS;
//         } else if (!strcmp(opt, "-n")) {
//             const char *v = next_token();
//             if (!v || !is_integer_text(v)) return ERR_BAD_PARAMETERS;
//             n = ...;                                  // numbers.h reads it
//         } else {
//             return ERR_BAD_PARAMETERS;
//         }
//     }
//
// The list options -expr -cmac -emac -vals -params -text (ending at ";") and
// -cmd -cmd2 -else -loop (ending at ":") arrive as one token each, blanks,
// quotes and "#" kept.
#pragma once

namespace ril {

struct token {
    char *text;   // NUL-terminated, in the arena
    token *next;
};

// A word takes a node and its text in 16-byte steps: at most 32 bytes for
// every two characters of a line, so the 4096 words of a substituted line
// (8192 characters) always fit.
constexpr int token_arena_size = 131072;

// The list options the executor hands to the tokeniser, and their end
// characters in the same order.
inline constexpr char list_option_words[] = "expr cmd cmd2 else loop cmac emac vals params text";
inline constexpr char list_option_ends[] = ";::::;;;;;";

// Splits line into the token list (the arena and the list are reset first).
// *args receives the argument text: a pointer into line just after the
// command word, less one blank when a blank follows it; "" when no token.
// Answers 0, ERR_NO_MEMORY (arena full: a line longer than a substituted one
// may hold more words; with a detail), ERR_BAD_PARAMETERS (open quotes, a
// list option without its end character or at the end of the line), or
// -1000 (fewer end characters than list option words).
int tokenize_line(const char *line, const char **args, const char *option_words,
                  const char *option_ends);

// Cursor: first_token moves to the command word; next_token moves one on and
// answers that text; both answer null past the end (and stay there).
const char *first_token();
const char *current_token();
const char *next_token();

// The head of the current list (null when empty).
const token *token_list();

// Empties the list and resets the arena (start-up and tests).
void reset_tokens();

// Option values of numbers: an integer is decimal digits, optionally after
// one "-" that a digit follows; a real is digits and "." characters in any
// order (at least one digit), optionally after one "-" that a digit follows,
// and optionally an exponent: "e" or "E", a sign and digits ("1.5e-07", as
// a float is shown and substituted). A leading "+", an exponent in an
// integer and empty texts are no numbers.
bool is_integer_text(const char *text);
bool is_real_text(const char *text);

}  // namespace ril
