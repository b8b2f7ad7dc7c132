// The token tables of the training words ("som", "somtr", "mdsomtr"): one
// entry per option word, its value rule and what it sets; the table of the
// options they share; and the one reader that walks the command line through
// a word's own table and the shared one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kernel/interpreter/tokens.h"
#include "ril.h"

namespace ril {

struct som_training_state;

// What follows an option word: nothing, an integer, a decimal number, a name
// (at most som_max_name_length characters), or a name read past unchecked
// because another pass of the word uses it.
enum class option_value { none, integer, decimal, name, skipped_name };

// One option: its token, its value and what it sets in the parse target (no
// setter: the value is only skipped). Tables are tested in order.
template <typename Target>
struct option_word {
    const char *word;
    option_value kind;
    void (*apply)(Target &t, const char *value);
};

// What every training word's options set: the training state's shape and
// schedule, the data name, the map name, the mode and "-h". A word's own
// parse target derives from it.
struct training_target {
    som_training_state &state;
    std::string &map_name;
    int mode;
    bool help;
};

// The entry of an option every training word reads alike, or null.
const option_word<training_target> *find_training_option(const char *token);

int32_t option_int(const char *value);
float option_float(const char *value);

// 0, or the code for a value that breaks the value rules: -3 for a malformed
// number, -910 for a name that is too long.
int check_option_value(option_value kind, const char *value);

// Reads every token after the command word through the word's own `table`
// and then the shared one, applying each option to `target` (a Target
// derived from training_target), and stops early once an option sets
// `target.help`. 0, -910 (an unknown token or a long name) or -3 (a missing
// or malformed value).
template <typename Target, size_t N>
int read_option_words(const option_word<Target> (&table)[N], Target &target)
{
    for (const char *token = next_token(); token; token = next_token()) {
        const option_word<Target> *own = nullptr;
        for (const option_word<Target> &entry : table)
            if (std::strcmp(entry.word, token) == 0) {
                own = &entry;
                break;
            }
        const option_word<training_target> *shared = own ? nullptr : find_training_option(token);
        if (!own && !shared)
            return ERR_SOM_PARSER;
        const option_value kind = own ? own->kind : shared->kind;
        const char *value = nullptr;
        if (kind != option_value::none) {
            value = next_token();
            if (!value)
                return ERR_BAD_PARAMETERS;
            const int code = check_option_value(kind, value);
            if (code != 0)
                return code;
        }
        if (own && own->apply)
            own->apply(target, value);
        else if (shared)
            shared->apply(target, value);
        if (target.help)
            return 0;
    }
    return 0;
}

}  // namespace ril
