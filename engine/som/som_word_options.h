// Option reading of the map and sequence words other than the training
// words: every option is one whole token compared with case, and an option
// with a value takes the next token.
#pragma once

#include <string>
#include <vector>

namespace ril {

enum som_option_kind {
    SOM_OPTION_FLAG,     // no value
    SOM_OPTION_TEXT,     // any token
    SOM_OPTION_INTEGER,  // one "-" before a digit, then digits only
    SOM_OPTION_DECIMAL,  // a real number
};

enum som_option_need {
    SOM_OPTIONAL,
    SOM_REQUIRED,  // the word cannot run without it
};

struct som_option_entry {
    const char *name;
    som_option_kind kind;
    som_option_need need = SOM_OPTIONAL;
};

// What was read, one slot per option of the table.
struct som_option_values {
    std::vector<char> given;
    std::vector<std::string> text;

    bool has(int option) const { return given[static_cast<size_t>(option)] != 0; }
    // The value, or null when the option is absent.
    const char *value(int option) const
    {
        return has(option) ? text[static_cast<size_t>(option)].c_str() : nullptr;
    }
};

// Reads every token after the command word (the cursor stands on the word).
// A later occurrence of an option replaces an earlier one. -3 for a token
// that is no option of the table, a missing value, a malformed number, no
// token at all, or a required option not given; else 0.
int read_som_word_options(const som_option_entry *table, int count, som_option_values &values);

}  // namespace ril
