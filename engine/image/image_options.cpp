/*
 * Matches the rest of a command line against a caller's option table and stores results straight
 * through the pointers in its rows, so options read ahead of a bad token keep their new values
 * when the error is returned.
 */
#include "image/image_options.h"

#include <string.h>

#include "kernel/ril.h"
#include "kernel/interpreter/tokens.h"

namespace ril {
namespace {

const image_option *find_option(const image_option *options, int count, const char *word)
{
    for (int i = 0; i < count; i++)
        if (strcmp(options[i].word, word) == 0)
            return &options[i];
    return nullptr;
}

}  // namespace

int read_image_options(const image_option *options, int count)
{
    for (const char *word = next_token(); word; word = next_token()) {
        const image_option *option = find_option(options, count, word);
        if (!option)
            return ERR_BAD_PARAMETERS;
        // A flag row needs only number set and a name row only name.
        if (option->kind == OPTION_FLAG) {
            *option->number = option->flag_value;
            continue;
        }
        const char *value = next_token();
        if (!value)
            return 0;  // a name at the line end counts as not given
        *option->name = value;
    }
    return 0;
}

}  // namespace ril
