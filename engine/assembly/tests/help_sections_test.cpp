// The shipped help file against the word tables: every command word has a
// "#topic:word" section, no section names a word no table has,
// the file keeps the form the help reader reads, and every example marked
// "Try:" runs as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assembly/word_catalogue.h"
#include "kernel/interpreter/command_modules.h"
#include "kernel/executor/executor.h"
#include "kernel/host/host.h"
#include "testing/kernel_host.h"
#include "testing/scratch_dir.h"

namespace ril {
namespace {

const std::string package_dir = std::string(RIL_SOURCE_DIR) + "/package/";

// Words a table recognises only to pass them on down the chain: the module
// that does their work gives them their section.
const std::set<std::string> passed_on_words = {"delaunay"};

// Chain slots that hold no word table: the empty slot and the command-file
// lookup.
const std::set<std::string> modules_without_words = {
    "empty", "script",
};

struct help_section {
    std::string name;
    std::vector<std::string> lines;
    int first_line = 0;  // line number of its "#topic" line
};

struct help_file {
    std::vector<help_section> sections;
    std::vector<std::string> faults;  // form faults, each with its line number
};

std::string at_line(int n) { return "line " + std::to_string(n) + ": "; }

help_file read_help_file(const std::string &path)
{
    help_file help;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        help.faults.push_back("cannot open " + path);
        return help;
    }
    std::string line;
    int n = 0;
    bool open = false;
    while (std::getline(in, line)) {
        n++;
        if (!line.empty() && line.back() == '\r')
            help.faults.push_back(at_line(n) + "ends in CR");
        if (line.size() > 254)
            help.faults.push_back(at_line(n) + "longer than 254 characters");
        if (line.find('\t') != std::string::npos)
            help.faults.push_back(at_line(n) + "holds a tab");
        if (line == "##")
            continue;
        if (line.rfind("#topic", 0) == 0) {
            if (open)
                help.faults.push_back(at_line(n) + "section starts before the previous one's #end");
            if (line.rfind("#topic:", 0) != 0)
                help.faults.push_back(at_line(n) + "a topic line is \"#topic:NAME\"");
            help.sections.push_back({line.size() > 7 ? line.substr(7) : "", {}, n});
            open = true;
        } else if (line == "#end") {
            if (!open)
                help.faults.push_back(at_line(n) + "#end outside a section");
            open = false;
        } else if (open) {
            help.sections.back().lines.push_back(line);
        } else if (!line.empty() && line.rfind("##", 0) != 0) {
            help.faults.push_back(at_line(n) + "text outside a section (comments begin with ##)");
        }
    }
    if (open)
        help.faults.push_back("the last section has no #end");
    return help;
}

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

TEST(HelpFile, KeepsTheFormTheReaderReads)
{
    help_file help = read_help_file(package_dir + "help.txt");
    EXPECT_TRUE(help.faults.empty()) << joined(help.faults);

    std::map<std::string, int> seen;
    int general = 0;
    for (const help_section &s : help.sections) {
        if (s.name.empty())
            general++;
        else if (seen.count(s.name))
            ADD_FAILURE() << "section " << s.name << " twice (lines " << seen[s.name] << ", " << s.first_line << ")";
        seen[s.name] = s.first_line;
        EXPECT_FALSE(s.lines.empty()) << "section " << s.name << " is empty";
    }
    EXPECT_EQ(1, general) << "one general section, \"#topic:\"";
}

TEST(HelpFile, EveryWordHasASectionAndEverySectionAWord)
{
    help_file help = read_help_file(package_dir + "help.txt");
    std::map<std::string, const help_section *> sections;
    for (const help_section &s : help.sections)
        if (!s.name.empty())
            sections[s.name] = &s;

    std::set<std::string> words;
    std::vector<std::string> missing;
    for (const catalogued_word &w : catalogue_command_words()) {
        words.insert(w.word);
        if (passed_on_words.count(w.word))
            continue;
        if (!sections.count(w.word))
            missing.push_back(std::string(w.module) + ":" + w.word);
    }
    EXPECT_TRUE(missing.empty()) << "words without a help section: " << joined(missing);

    std::vector<std::string> strangers;
    for (const auto &[name, section] : sections)
        if (!words.count(name))
            strangers.push_back(name);
    EXPECT_TRUE(strangers.empty()) << "sections of words no table has: " << joined(strangers);

    // A word's section opens with its syntax line, which begins with the word.
    for (const auto &[name, section] : sections) {
        const std::string &first = section->lines.front();
        EXPECT_TRUE(first == name || first.rfind(name + " ", 0) == 0)
            << "section " << name << " (line " << section->first_line << ") does not open with its syntax line";
    }
}

// The "-option" names a line of help text mentions: a "-" that does not
// follow a letter or digit, then a letter, then letters, digits and "_".
std::set<std::string> option_names(const std::string &line)
{
    auto word_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::set<std::string> names;
    for (size_t i = 0; i + 1 < line.size(); i++) {
        if (line[i] != '-' || (i > 0 && word_char(line[i - 1])) ||
            !std::isalpha(static_cast<unsigned char>(line[i + 1])))
            continue;
        size_t end = i + 1;
        while (end < line.size() && word_char(line[end]))
            end++;
        names.insert(line.substr(i, end - i));
        i = end - 1;
    }
    return names;
}

// The options a section names, with those of the sections it defers to.
std::set<std::string> named_options(const help_section &section,
                                    const std::map<std::string, const help_section *> &sections,
                                    std::set<std::string> visited = {})
{
    std::set<std::string> named;
    visited.insert(section.name);
    for (const std::string &line : section.lines) {
        named.merge(option_names(line));
        for (const char *lead : {"options as in ", "see help ", "options of "}) {
            const size_t at = line.find(lead);
            if (at == std::string::npos)
                continue;
            const size_t from = at + std::strlen(lead);
            size_t end = from;
            while (end < line.size() && std::isalnum(static_cast<unsigned char>(line[end])))
                end++;
            const std::string other = line.substr(from, end - from);
            if (!visited.count(other) && sections.count(other))
                named.merge(named_options(*sections.at(other), sections, visited));
        }
    }
    return named;
}

std::string listed(const std::set<std::string> &names)
{
    return joined(std::vector<std::string>(names.begin(), names.end()));
}

// The options a word's line is checked against: its row's, or the option
// list of a method-family word. Not found for words that read their line
// themselves (own grammars).
struct word_options {
    bool found = false;
    const option_spec *options = nullptr;
    int count = 0;
    bool positionals = false;  // tokens before the options
};

word_options options_of(const catalogued_word &w)
{
    if (w.row && w.row->grammar != word_grammar::own)
        return {true, w.row->options, w.row->option_count, w.row->positional_max > 0};
    if (w.method)
        return {true, w.method->options, w.method->option_count, w.method->operands > 0};
    return {};
}

// A word's section and its table row name the same options, one source for
// what the reader accepts and what the help promises: the syntax line names
// no option the row lacks (unless the row takes tokens before its options,
// which the syntax line spells too), and the section names every option of
// the row, itself or through the section it defers to ("the options as in
// somtr", "see help som", "options of bp"). Second names of an option and
// options without a "-" (words such as "build") need not be named. Words
// that read their line themselves (own grammars) have no row to hold it
// against; a method-family word's row lists the options its line is checked
// against.
TEST(HelpFile, SectionsNameExactlyTheRowsOptions)
{
    help_file help = read_help_file(package_dir + "help.txt");
    std::map<std::string, const help_section *> sections;
    for (const help_section &s : help.sections)
        if (!s.name.empty() && !s.lines.empty())
            sections[s.name] = &s;
    std::vector<std::string> differing;
    for (const catalogued_word &w : catalogue_command_words()) {
        const word_options row = options_of(w);
        if (!row.found || !sections.count(w.word))
            continue;
        const help_section &section = *sections.at(w.word);
        std::set<std::string> table;
        for (int k = 0; k < row.count; k++) {
            const option_spec &o = row.options[k];
            // Options the help's text can show: "-" and a letter ("-2m" is spelt there alone).
            if (!o.same_as && o.name[0] == '-' && std::isalpha(static_cast<unsigned char>(o.name[1])))
                table.insert(o.name);
        }
        const std::set<std::string> syntax = option_names(section.lines.front());
        const std::set<std::string> named = named_options(section, sections);
        std::set<std::string> unknown, unnamed;
        std::set<std::string> accepted;
        for (int k = 0; k < row.count; k++)
            accepted.insert(row.options[k].name);
        if (!row.positionals)
            std::set_difference(syntax.begin(), syntax.end(), accepted.begin(), accepted.end(),
                                std::inserter(unknown, unknown.end()));
        std::set_difference(table.begin(), table.end(), named.begin(), named.end(),
                            std::inserter(unnamed, unnamed.end()));
        if (!unknown.empty() || !unnamed.empty())
            differing.push_back(std::string(w.word) + " (no such option: " + listed(unknown) +
                                "; not in the help: " + listed(unnamed) + ")");
    }
    std::string text;
    for (const std::string &d : differing)
        text += "\n  " + d;
    EXPECT_TRUE(differing.empty()) << differing.size() << " sections differ from their rows:" << text;
}

// The general section's list of topics names every word that has a section.
TEST(HelpFile, GeneralSectionListsEveryTopic)
{
    help_file help = read_help_file(package_dir + "help.txt");
    std::set<std::string> listed;
    for (const help_section &s : help.sections) {
        if (!s.name.empty())
            continue;
        for (const std::string &line : s.lines) {
            std::istringstream words(line);
            for (std::string w; words >> w;)
                listed.insert(w);
        }
    }
    std::vector<std::string> unlisted;
    for (const help_section &s : help.sections)
        if (!s.name.empty() && !listed.count(s.name))
            unlisted.push_back(s.name);
    EXPECT_TRUE(unlisted.empty()) << "topics missing from the general section: " << joined(unlisted);
}

TEST(HelpFile, EveryChainModuleWithWordsIsCatalogued)
{
    for (const chain_slot &slot : command_chain) {
        const bool catalogued = module_is_catalogued(slot.module);
        EXPECT_NE(catalogued, modules_without_words.count(slot.module) != 0)
            << slot.module << (catalogued ? " is catalogued and listed as without words"
                                          : " is neither catalogued nor listed as without words");
    }
}

class ShippedHelp : public KernelHost {
protected:
    void SetUp() override
    {
        KernelHost::SetUp();
        ASSERT_EQ(0, set_home_directory(package_dir.c_str()));
    }
};

// Through the help word as a user types it: the general section, a word's
// section opening with its syntax, several topics in one line, and a topic
// that has none.
TEST_F(ShippedHelp, AnswersTheGeneralSectionAndEachWordsSection)
{
    line_run general = run("help");
    ASSERT_EQ(0, general.result);
    ASSERT_FALSE(general.reply.empty());
    EXPECT_NE(std::string::npos, general.reply.front().find("RIL"));

    line_run som = run("help somtr");
    ASSERT_EQ(0, som.result);
    ASSERT_FALSE(som.reply.empty());
    EXPECT_EQ(0u, som.reply.front().rfind("somtr ", 0)) << som.reply.front();

    line_run two = run("help cd pwd");
    ASSERT_EQ(0, two.result);
    ASSERT_GE(two.reply.size(), 2u);
    EXPECT_EQ(0u, two.reply.front().rfind("cd ", 0));
    EXPECT_TRUE(std::any_of(two.reply.begin(), two.reply.end(),
                            [](const std::string &l) { return l.rfind("pwd", 0) == 0; }));

    line_run none = run("help nosuchword");
    EXPECT_EQ(0, none.result);
    ASSERT_EQ(1u, none.reply.size());
    EXPECT_EQ("No help for nosuchword", none.reply.front());
}

// ---- Examples that run as written -------------------------------------------------

// The lines of one "Try:" of a section: "  Try: line", or the lines indented
// by six blanks below "  Try:".
struct help_example {
    std::string section;
    int ordinal;  // 1 for the first "Try:" of its section
    int line;     // of its "Try:" in the file
    std::vector<std::string> lines;
};

std::vector<help_example> runnable_examples()
{
    std::vector<help_example> examples;
    for (const help_section &s : read_help_file(package_dir + "help.txt").sections) {
        int ordinal = 0;
        for (size_t i = 0; i < s.lines.size(); i++) {
            const std::string &l = s.lines[i];
            if (l.rfind("  Try:", 0) != 0)
                continue;
            help_example e{s.name, ++ordinal, s.first_line + 1 + static_cast<int>(i), {}};
            if (l.size() > 7)
                e.lines.push_back(l.substr(7));
            else
                for (size_t j = i + 1; j < s.lines.size() && s.lines[j].rfind("      ", 0) == 0; j++)
                    e.lines.push_back(s.lines[j].substr(6));
            examples.push_back(e);
        }
    }
    return examples;
}

// The examples whose sections begin with one letter: a test process runs
// each group, so the groups run side by side.
struct example_group {
    std::string letter;
    std::vector<help_example> examples;
};

// Test names show the letter alone.
void PrintTo(const example_group &group, std::ostream *out) { *out << group.letter; }

std::vector<example_group> example_groups()
{
    std::map<std::string, std::vector<help_example>> by_letter;
    for (const help_example &e : runnable_examples())
        by_letter[e.section.substr(0, 1)].push_back(e);
    std::vector<example_group> groups;
    for (auto &[letter, examples] : by_letter)
        groups.push_back({letter, std::move(examples)});
    return groups;
}

// The picture words ask the host; this one shows nothing, as rilrun without
// a display.
int show_nothing(root_handle, const char *, int, int, int, int, const char *, const char *, int) { return 0; }
int show_no_sets(root_handle, const char *) { return 0; }
int draw_nothing(root_handle, const char *) { return 0; }

class HelpExamples : public KernelHost, public ::testing::WithParamInterface<example_group> {
protected:
    // A fresh engine with the package as its home.
    void restart_engine()
    {
        KernelHost::TearDown();
        KernelHost::SetUp();
        ASSERT_EQ(0, set_home_directory(package_dir.c_str()));
        callbacks.show = show_nothing;
        callbacks.showfz = show_no_sets;
        callbacks.update = draw_nothing;
    }
};

// Each example in a scratch folder of its own, on a fresh engine: every line
// answers 0.
TEST_P(HelpExamples, RunAsWritten)
{
    for (const help_example &e : GetParam().examples) {
        restart_engine();
        ScratchDir scratch;
        scratch.enter();
        ASSERT_FALSE(e.lines.empty()) << "help.txt line " << e.line << ": a \"Try:\" without lines";
        for (const std::string &line : e.lines) {
            const line_run r = run(line);
            EXPECT_EQ(0, r.result) << "help.txt line " << e.line << " (" << e.section << "): " << line << "\n"
                                   << printed_text();
            if (r.result != 0)
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Help, HelpExamples, ::testing::ValuesIn(example_groups()),
                         [](const ::testing::TestParamInfo<example_group> &group) {
                             std::string name = "words_" + group.param.letter;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The marking is read as meant: the fixed evalkern example is among them.
TEST(HelpFile, ExamplesMarkedToRunAreFound)
{
    const std::vector<help_example> examples = runnable_examples();
    EXPECT_TRUE(std::any_of(examples.begin(), examples.end(), [](const help_example &e) {
        return e.section == "evalkern" && e.lines.size() == 3;
    }));
}

// Words whose example cannot run on one engine alone.
const std::map<std::string, std::string> words_without_runnable_examples = {
    {"sendb", "waits until a second engine takes the item"},
    {"receiveb", "waits until a second engine offers an item"},
};

// Every word's section shows an example that runs as written.
TEST(HelpFile, EveryWordHasAnExampleThatRuns)
{
    std::set<std::string> with_example;
    for (const help_example &e : runnable_examples())
        with_example.insert(e.section);
    std::vector<std::string> without;
    for (const help_section &s : read_help_file(package_dir + "help.txt").sections)
        if (!s.name.empty() && !with_example.count(s.name) && !words_without_runnable_examples.count(s.name))
            without.push_back(s.name);
    EXPECT_TRUE(without.empty()) << "sections without a \"Try:\": " << joined(without);
    for (const auto &[word, reason] : words_without_runnable_examples)
        EXPECT_FALSE(with_example.count(word)) << word << " has a \"Try:\" now: take it off the list";
}

// The codes of the general section's table "Codes met often", one a line
// ("     -104    no entry has that name ..."), in their order.
std::vector<int> general_table_codes(const help_file &help)
{
    std::vector<int> codes;
    for (const help_section &s : help.sections) {
        if (!s.name.empty())
            continue;
        bool in_table = false;
        for (const std::string &line : s.lines) {
            if (line.find("Codes met often:") != std::string::npos) {
                in_table = true;
                continue;
            }
            if (in_table && (line.empty() || line[0] != ' '))
                break;
            std::istringstream words(line);
            std::string first;
            if (in_table && words >> first && first[0] == '-')
                codes.push_back(std::stoi(first));
        }
    }
    return codes;
}

// Each code of the table as the console reports it, from a line that meets it.
TEST_F(ShippedHelp, CodeTableMatchesWhatTheConsoleAnswers)
{
    struct code_case {
        int code;
        std::vector<std::string> lines;  // the last one meets the code
    };
    const std::vector<code_case> cases = {
        {-3, {"fldstat -nosuch"}},
        {-100, {"md results", "md results"}},
        {-104, {"rm nosuch"}},
        {-118, {"md folder", "fldstat -d folder -dout s -min"}},
        {-203, {"setdata -f a.x -vals 0=1; -len 1 -t int", "setdata -f b.y -vals 0=1; -len 2 -t int",
                "equ -d a -d2 b -dout c"}},
        {-320, {"nosuchword"}},
        {-910, {"setdata -f d.x -vals 0=1; -len 1 -t float", "somtr -d d -sout m -nosuch"}},
    };
    std::vector<int> case_codes;
    for (const code_case &c : cases)
        case_codes.push_back(c.code);
    EXPECT_EQ(case_codes, general_table_codes(read_help_file(package_dir + "help.txt")))
        << "each code of the table needs its case here";

    for (const code_case &c : cases) {
        SCOPED_TRACE(c.lines.back());
        ASSERT_EQ(0, run("rm -r *").result);
        for (size_t i = 0; i + 1 < c.lines.size(); i++)
            ASSERT_EQ(0, run(c.lines[i]).result);
        line_run last = run(c.lines.back());
        EXPECT_EQ(ERR_REPORTED, last.result);
        const std::string report = " Returned error " + std::to_string(c.code) + ":";
        EXPECT_TRUE(std::any_of(last.printed.begin(), last.printed.end(),
                                [&](const std::string &l) { return l.rfind(report, 0) == 0; }))
            << joined(last.printed);
    }
}

}  // namespace
}  // namespace ril
