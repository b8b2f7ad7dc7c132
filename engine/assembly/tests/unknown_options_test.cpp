// Every command word refuses an option it does not know and names it: "-zz 3"
// after a line that is otherwise whole answers an error with the option
// reader's detail line, "Unknown option -zz for WORD", before anything is
// looked up or made. A word whose line escapes the reader (a grammar of its
// own that stops reading early, a list of values that runs on over what
// follows, a stop after an option's value, any number of names or
// coordinates) answered 0 instead and did not do what the user asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assembly/word_catalogue.h"
#include "kernel/host/host.h"
#include "kernel/interpreter/tokens.h"
#include "testing/kernel_host.h"

namespace ril {
namespace {

// Words whose rest of the line is what they work on: a text, a command
// file's arguments, help topics; and a word a table passes on down the
// chain, which no module runs.
const std::set<std::string> words_reading_their_line = {"echo", "runcmd", "help", "delaunay"};

// The line before "-zz 3" where the word's row cannot tell it: words that
// read their own line, and words whose names or values run on.
const std::map<std::string, std::string> whole_lines = {
    {"if", "if -expr 1 = 0; -cmd echo a:"},
    {"while", "while -expr 1 = 0; -cmd echo a:"},
    {"ls", "ls"},
    {"show", "show g"},
    {"select", "select t -f a b"},
    {"draw", "draw g h"},
    {"matrix", "matrix m [1, 2; 3, 4]"},
    {"gproj", "gproj +rotate -sort"},
    {"topo", "topo g -on -all"},
    {"nshape", "nshape g circle"},
    {"rngplt", "rngplt g -n r -f a -f b"},
    {"en", "en g labels"},
    {"dis", "dis g labels"},
    {"updgr", "updgr g bar"},
    {"setimg", "setimg g -t net"},
    {"fndreg", "fndreg g 0 0 1 1"},
    {"runevent", "runevent g -emac m; 0.5 0.5"},
    {"getg", "getg g bar"},
};

// The end character of a list option ("-expr" reads its text up to ";"), or 0.
char list_end(const char *option)
{
    const std::string words = std::string(" ") + list_option_words + " ";
    const std::string name = std::string(" ") + (option + 1) + " ";
    const size_t at = words.find(name);
    if (option[0] != '-' || at == std::string::npos)
        return 0;
    const long index = std::count(words.begin(), words.begin() + static_cast<long>(at) + 1, ' ') - 1;
    return list_option_ends[index];
}

// A number within the option's range, written in digits.
std::string number_within(const option_spec &option)
{
    for (double value : {1.0, 0.5, 0.0, 2.0, 100.0, -1.0})
        if (!option.ranged || (option.min <= value && option.max >= value)) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", value);
            return text;
        }
    return std::to_string(static_cast<long>(option.min));
}

// A value the option takes ("" for a flag).
std::string value_for(const option_spec &option)
{
    if (const char end = list_end(option.name))
        return std::string("a") + end;
    switch (option.kind) {
    case option_kind::flag:
        return "";
    case option_kind::integer:
    case option_kind::real:
        return number_within(option);
    case option_kind::colour:
    case option_kind::number_text:
    case option_kind::values:
    case option_kind::text_or_flag:
        return "1";
    case option_kind::text:
    case option_kind::path:
    case option_kind::word:
        return "a";
    }
    return "a";
}

// The word's operands, then each of its options with a value (a flag that
// stops the line, as "-h" for a usage text, left out).
std::string line_of(const char *word, int operands, const option_spec *options, int count)
{
    std::string line = word;
    for (int k = 0; k < operands; k++)
        line += " a" + std::to_string(k + 1);
    for (int k = 0; k < count; k++) {
        const option_spec &option = options[k];
        if (option.kind == option_kind::flag && option.ends_options)
            continue;
        line += std::string(" ") + option.name;
        const std::string value = value_for(option);
        if (!value.empty())
            line += " " + value;
    }
    return line;
}

// The line before the bogus option, or "" for a word whose names run on
// without a line of its own here.
std::string line_before_bogus_option(const catalogued_word &w)
{
    const auto known = whole_lines.find(w.word);
    if (known != whole_lines.end())
        return known->second;
    if (w.method)
        return line_of(w.word, w.method->operands, w.method->options, w.method->option_count);
    const command_word &row = *w.row;
    if (row.grammar == word_grammar::own)
        return w.word;
    if (row.positional_max == any_count)
        return "";
    return line_of(w.word, row.positional_max, row.options, row.option_count);
}

int show_nothing(root_handle, const char *, int, int, int, int, const char *, const char *, int) { return 0; }
int show_no_sets(root_handle, const char *) { return 0; }
int draw_nothing(root_handle, const char *) { return 0; }

class UnknownOptions : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        // A host that shows pictures: the picture words read their lines.
        callbacks.show = show_nothing;
        callbacks.showfz = show_no_sets;
        callbacks.update = draw_nothing;
    }
};

TEST_F(UnknownOptions, EveryWordRefusesOneItDoesNotKnowAndNamesIt)
{
    std::set<std::string> seen;
    for (const catalogued_word &w : catalogue_command_words()) {
        if (words_reading_their_line.count(w.word) || !seen.insert(w.word).second)
            continue;
        const std::string before = line_before_bogus_option(w);
        ASSERT_FALSE(before.empty()) << w.word << " takes any number of names: give it a line in whole_lines";
        const std::string line = before + " -zz 3";
        const line_run r = run(line);
        const std::string detail = std::string("  Unknown option -zz for ") + w.word;
        const bool named = std::find(r.printed.begin(), r.printed.end(), detail) != r.printed.end();
        EXPECT_NE(0, r.result) << line;
        EXPECT_TRUE(named) << line << "\n" << printed_text();
        clear_printed();
    }
}

}  // namespace
}  // namespace ril
