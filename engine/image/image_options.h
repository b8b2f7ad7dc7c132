// Option reading of the image command module: the tokens after the command
// word, each compared whole and with case against the word's options.
#pragma once

namespace ril {

enum image_option_kind {
    OPTION_NAME,  // takes the next token, whatever it is; at the line end: not given
    OPTION_FLAG,  // no value: stores flag_value (so of several flags the last counts)
};

struct image_option {
    const char *word;
    image_option_kind kind;
    const char **name;  // OPTION_NAME: receives the value
    int *number;        // OPTION_FLAG: receives flag_value
    int flag_value;
};

// Reads every remaining token of the line against the options; a repeated
// option keeps its last value. 0, or ERR_BAD_PARAMETERS for a token that is
// no option. Required options are the caller's to check.
int read_image_options(const image_option *options, int count);

}  // namespace ril
