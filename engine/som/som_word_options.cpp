// Option reading of the map words.
#include "som/som_word_options.h"

#include <cstring>

#include "kernel/interpreter/tokens.h"
#include "ril.h"

namespace ril {

int read_som_word_options(const som_option_entry *table, int count, som_option_values &values)
{
    // Both lists are reset to one slot per table entry, so nothing from an earlier call survives
    // and has() can index by table position.
    values.given.assign(static_cast<size_t>(count), 0);
    values.text.assign(static_cast<size_t>(count), std::string());
    int tokens = 0;
    for (const char *token = next_token(); token; token = next_token()) {
        tokens++;
        int option = 0;
        while (option < count && std::strcmp(table[option].name, token) != 0)
            option++;
        if (option == count)
            return ERR_BAD_PARAMETERS;
        const size_t slot = static_cast<size_t>(option);
        // Marked before the value is read, so after an error an option may count as given with an
        // empty text; use the values only when the answer is 0.
        values.given[slot] = 1;
        if (table[option].kind == SOM_OPTION_FLAG)
            continue;
        const char *value = next_token();
        if (!value)
            return ERR_BAD_PARAMETERS;
        if (table[option].kind == SOM_OPTION_INTEGER && !is_integer_text(value))
            return ERR_BAD_PARAMETERS;
        if (table[option].kind == SOM_OPTION_DECIMAL && !is_real_text(value))
            return ERR_BAD_PARAMETERS;
        values.text[slot] = value;
    }
    if (tokens == 0)
        return ERR_BAD_PARAMETERS;
    // Required options are checked last because they may stand anywhere in the line.
    for (int option = 0; option < count; option++)
        if (table[option].need == SOM_REQUIRED && !values.has(option))
            return ERR_BAD_PARAMETERS;
    return 0;
}

}  // namespace ril
