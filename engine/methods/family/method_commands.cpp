// The analysis-method dispatcher (chain slot 9): the command word and its
// argument text joined into one line, offered to the ten method modules.
#include <string.h>

#include <string>
#include <vector>

#include "methods/family/method_family.h"
#include "methods/methods_modules.h"

namespace ril {
namespace {

struct method_module {
    const char *name;
    int (*call)(const method_call &call);
};

// The order in which the modules are tried.
constexpr method_module method_modules[] = {
    {"mlp", mlp_commands},
    {"sammon", sammon_commands},
    {"classical", classical_commands},
    {"fcm", fcm_commands},
    {"projection", projection_commands},
    {"hclust", hclust_commands},
    {"field_arithmetic", field_arithmetic_commands},
    {"conversion", conversion_commands},
    {"kmeans", kmeans_commands},
    {"bp2t", bp2t_commands},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a module of the family has the word: every word of the chain's
// later modules passes here first, and only the family's own are held to
// its line length.
bool is_method_word(const char *word)
{
    static const method_table *const tables[] = {
        &mlp_table,    &sammon_table,           &classical_table,  &fcm_table,    &projection_table,
        &hclust_table, &field_arithmetic_table, &conversion_table, &kmeans_table, &bp2t_table,
    };
    for (const method_table *table : tables)
        for (int k = 0; k < table->count; k++)
            if (match_command_word(word, table->words[k].word) == 0)
                return true;
    return false;
}

// The family reads numbers as digits within 32 bits; the rows' ranges keep
// out the signs it cannot read.
constexpr option_policy method_line_policy = [] {
    option_policy p;
    p.integers_within_int32 = true;
    return p;
}();

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const option_spec *find_option(const method_word &row, const std::string &name)
{
    for (int k = 0; k < row.option_count; k++)
        if (name == row.options[k].name)
            return &row.options[k];
    return nullptr;
}

// The option a word of the line stands for, as the handlers read it: the
// option itself, in any case where the row's options have none, or the
// beginning of a flag (has_flag takes "-verb" for "-verbose").
std::string as_option(const method_word &row, const std::string &word)
{
    if (word.size() < 2 || word[0] != '-' || find_option(row, word))
        return word;
    std::string lowered = word;
    for (char &c : lowered)
        c = lower(c);
    if (row.options_without_case && find_option(row, lowered))
        return lowered;
    for (int k = 0; k < row.option_count; k++) {
        const option_spec &option = row.options[k];
        if (option.kind == option_kind::flag && std::string(option.name).compare(0, word.size(), word) == 0)
            return option.name;
    }
    return word;
}

// The line's words after the command word through the command words'
// reader, for its refusals and their detail lines: the handler reads the
// line itself. A "#" ends the line, as it ends the tokens.
int check_method_line(const method_word &row, const char *line)
{
    std::vector<std::string> words;
    const char *p = line;
    for (bool command_word = true; *p && *p != '#';) {
        while (is_blank(*p))
            p++;
        const char *start = p;
        while (*p && *p != '#' && !is_blank(*p))
            p++;
        if (p == start)
            break;
        if (!command_word)
            words.push_back(as_option(row, std::string(start, static_cast<size_t>(p - start))));
        command_word = false;
    }
    std::vector<const char *> tokens;
    for (const std::string &w : words)
        tokens.push_back(w.c_str());
    const command_word reading = {row.word,     row.options, row.option_count, nullptr, nullptr, row.operands,
                                  row.operands, word_grammar::options, 0,      nullptr};
    command_args args;
    return read_command_args(reading, method_line_policy, tokens.data(), static_cast<int>(tokens.size()), args);
}

}  // namespace

int method_commands(const module_call &call)
{
    const char *word = call.word ? call.word : "";
    const char *args = call.args ? call.args : "";
    std::string line = word;
    if (*args) {
        if (line.size() + strlen(args) > max_joined_length)
            return is_method_word(word) ? ERR_NO_CALLBACK : ERR_UNKNOWN_COMMAND;  // -1000, a code without a text
        line += ' ';
        line += args;
    }
    const method_call joined{call.root, line.c_str(), call.reply};
    int result = ERR_UNKNOWN_COMMAND;
    for (const method_module &module : method_modules) {
        result = module.call(joined);
        if (result != ERR_UNKNOWN_COMMAND)
            break;
    }
    return result;
}

int match_command_word(const char *line, const char *word)
{
    const char *p = line ? line : "";
    const char *w = word ? word : "";
    while (*p == ' ')
        p++;
    for (;; p++, w++) {
        // The line's first word ends at a blank or at the end of the line.
        const unsigned char a = static_cast<unsigned char>(*p == ' ' ? '\0' : lower(*p));
        const unsigned char b = static_cast<unsigned char>(lower(*w));
        if (a != b)
            return a < b ? -1 : 1;
        if (a == '\0')
            return 0;
    }
}

int run_method_table(const method_table &table, const method_call &call)
{
    for (int i = 0; i < table.count; i++) {
        if (match_command_word(call.line, table.words[i].word) != 0)
            continue;
        const int code = check_method_line(table.words[i], call.line);
        return code != 0 ? code : table.words[i].handler(call);
    }
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
