/*
 * Checks how a command line is split into tokens, which texts count as numbers, and how many
 * tokens fit the arena. The tokens live in state shared by tokenize_line and the cursor calls, and
 * each new line replaces those of the line before. So tokenize() runs a line, walks the cursor
 * from first_token() to null and copies every token out, which lets tests compare results after
 * further lines have run. The cursor tests then use that shared state directly, right after a call
 * of tokenize().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/interpreter/tokens.h"
#include "ril.h"

namespace ril {
namespace {

// What one line gave, copied out of the shared state. Look at rc before the tokens, as they are
// collected for a refused line too.
struct tokenized {
    int rc;
    std::vector<std::string> tokens;
    std::string args;
};

// Uses the option words and end characters of the real commands. A null args becomes "(null)", so
// it can't be mistaken for the empty argument text of a line such as "cmd".
tokenized tokenize(const std::string &line)
{
    tokenized t;
    const char *args = nullptr;
    t.rc = tokenize_line(line.c_str(), &args, list_option_words, list_option_ends);
    for (const char *s = first_token(); s; s = next_token())
        t.tokens.emplace_back(s);
    t.args = args ? args : "(null)";
    return t;
}

using tokens = std::vector<std::string>;

struct token_case {
    const char *line;
    tokens expected;
};

TEST(Tokens, SplitsLinesIntoTokens)
{
    // In the first line -expr takes everything up to ";" and -cmd everything up to ":", each as
    // one token without its end character. Quotes vanish from c"d"e, which gives cde, but stay in
    // -x="a b", where they only keep the blank from splitting the token.
    const token_case cases[] = {
        {"if -expr a > 1; -cmd echo yes:", {"if", "-expr", "a > 1", "-cmd", "echo yes"}},
        {"cmd \"a b\" c\"d\"e", {"cmd", "a b", "cde"}},
        {"cmd -x=\"a b\" \"-y\"", {"cmd", "-x=\"a b\"", "-y"}},
        {"ls # list", {"ls"}},
        {"ls a#b", {"ls", "a"}},
        // Inside double quotes a "#" is text.
        {"echo \"issue #12\" # c", {"echo", "issue #12"}},
        {"getdata \"a.#_a\"", {"getdata", "a.#_a"}},
        {"@ls  -l\t x ", {"ls", "-l", "x"}},
        {"@@ls", {"@ls"}},
        {"@", {}},
        {"# only a comment", {}},
        {"   ", {}},
        {"", {}},
        // List values are taken whole: blanks, quotes and "#" kept, the end
        // character searched outside quotes.
        {"x -cmd echo \"a:b\" # c :y", {"x", "-cmd", "echo \"a:b\" # c ", "y"}},
        {"x -expr  ;z", {"x", "-expr", "", "z"}},
        {"x -cmd2 a: -else b: -loop c:", {"x", "-cmd2", "a", "-else", "b", "-loop", "c"}},
        {"x -cmac m; -emac n; -vals 1 2; -params p q; -text t;",
         {"x", "-cmac", "m", "-emac", "n", "-vals", "1 2", "-params", "p q", "-text", "t"}},
        // Only a list option word followed by white space counts.
        {"x -expr2 a -exprs", {"x", "-expr2", "a", "-exprs"}},
        {"x -Expr a", {"x", "-Expr", "a"}},
        // A value that begins with "#" ends the line.
        {"x -cmd #a:", {"x", "-cmd"}},
    };
    for (const token_case &c : cases) {
        tokenized t = tokenize(c.line);
        EXPECT_EQ(0, t.rc) << c.line;
        EXPECT_EQ(c.expected, t.tokens) << c.line;
    }
}

TEST(Tokens, RefusesBrokenLines)
{
    const char *bad[] = {
        "echo \"abc",         // quotes still open
        "if -expr a > 1",      // no end character
        "if -cmd echo \"a:\"", // the only ":" is quoted
        "if -expr",            // option word at the end of the line
        "if -expr# x;",        // or before "#"
    };
    for (const char *line : bad)
        EXPECT_EQ(ERR_BAD_PARAMETERS, tokenize(line).rc) << line;
}

TEST(Tokens, NotesTheArgumentText)
{
    // One blank behind the command word is taken off and the rest is kept as typed, so two blanks
    // leave one. A tab is not taken off, as "\tx" below shows, and a comment stays in the text.
    EXPECT_EQ(" a  b", tokenize("cmd  a  b").args);
    EXPECT_EQ("a b # c", tokenize("@cmd a b # c").args);
    EXPECT_EQ("\tx", tokenize("cmd\tx").args);
    EXPECT_EQ("", tokenize("cmd").args);
    EXPECT_EQ("", tokenize("").args);
    EXPECT_EQ("x", tokenize("\"my cmd\" x").args);
}

TEST(Tokens, CursorStaysPastTheEnd)
{
    ASSERT_EQ(0, tokenize("a b").rc);
    EXPECT_STREQ("a", first_token());
    EXPECT_STREQ("a", current_token());
    EXPECT_STREQ("b", next_token());
    EXPECT_STREQ("b", current_token());
    // Once past the end, the cursor stays null through further calls of next_token(); only
    // first_token() brings it back.
    EXPECT_EQ(nullptr, next_token());
    EXPECT_EQ(nullptr, current_token());
    EXPECT_EQ(nullptr, next_token());
    EXPECT_STREQ("a", first_token());

    // An empty line must clear the tokens "a" and "b" left by the line before.
    ASSERT_EQ(0, tokenize("").rc);
    EXPECT_EQ(nullptr, first_token());
    EXPECT_EQ(nullptr, next_token());
    EXPECT_EQ(nullptr, token_list());
}

// The longest line the executor runs (8192 characters after substitution)
// holds at most 4096 words; every one of them fits, whatever its length.
TEST(Tokens, ArenaHoldsEveryWordOfTheLongestLine)
{
    auto words = [](int n, const std::string &word = "a") {
        std::string line;
        for (int i = 0; i < n; i++)
            line += word + " ";
        return line;
    };
    for (const std::string word : {"a", "ab", "abcdefghijklmno", "abcdefghijklmnop", "\"\"", "-x"}) {
        // A word takes its length plus one blank, so "a" gives 8193 / 2 = 4096 words in 8192
        // characters. For "ab" 2731 words make 8193 characters, and the cut drops only the last
        // blank. The extra one in 8193 stands for the last word, which needs no blank.
        const std::string line = words(8193 / static_cast<int>(word.size() + 1), word).substr(0, 8192);
        const tokenized t = tokenize(line);
        EXPECT_EQ(0, t.rc) << word;
        EXPECT_EQ(8193 / (word.size() + 1), t.tokens.size()) << word;
    }
    // Each one-letter token takes a 16-byte node and a 16-byte text.
    tokenized full = tokenize(words(token_arena_size / 32));
    EXPECT_EQ(0, full.rc);
    EXPECT_EQ(static_cast<size_t>(token_arena_size / 32), full.tokens.size());
    EXPECT_EQ(ERR_NO_MEMORY, tokenize(words(token_arena_size / 32 + 1)).rc);
    // The next line starts with an empty arena again.
    EXPECT_EQ(tokens({"b"}), tokenize("b").tokens);
}

TEST(Tokens, EndCharactersMustCoverEveryListOption)
{
    const char *args;
    // Two option words but a single end character: -two has none at its place in the list. The
    // same lists work for -one, so the error comes up only when the option without an end is used.
    EXPECT_EQ(-1000, tokenize_line("x -two a;", &args, "one two", ";"));
    EXPECT_EQ(0, tokenize_line("x -one a;", &args, "one two", ";"));
}

TEST(Tokens, NumberTexts)
{
    // Each integer text is a real text too, but not the other way round. The rules are not those
    // of strtod: "1.2.3" passes as real, while "+1" and "-.5" do not, although ".5" does.
    struct {
        const char *text;
        bool integer;
        bool real;
    } cases[] = {
        {"12", true, true},   {"-3", true, true},  {"1.5", false, true}, {"-0.5", false, true},
        {".5", false, true},  {"1.", false, true}, {"1.2.3", false, true}, {"-.5", false, false},
        {"-", false, false},  {"", false, false},  {".", false, false},  {"+1", false, false},
        {"1e5", false, true}, {"--1", false, false}, {"1-", false, false}, {"a", false, false},
        {"1.5e-07", false, true}, {"-2E+3", false, true}, {".5e1", false, true}, {"1e", false, false},
        {"1e+", false, false}, {"e5", false, false}, {"1e5.0", false, false}, {"1e5e5", false, false},
        {"1e 5", false, false}, {"-e5", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.integer, is_integer_text(c.text)) << c.text;
        EXPECT_EQ(c.real, is_real_text(c.text)) << c.text;
    }
    EXPECT_FALSE(is_integer_text(nullptr));
    EXPECT_FALSE(is_real_text(nullptr));
}

}  // namespace
}  // namespace ril
