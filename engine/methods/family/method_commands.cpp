// The analysis-method dispatcher (chain slot 9): the command word and its
// argument text joined into one line, offered to the ten method modules.
#include <string.h>

#include <string>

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
        if (match_command_word(call.line, table.words[i].word) == 0)
            return table.words[i].handler(call);
    }
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
