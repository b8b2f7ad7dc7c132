// The data command module (chain slot 7): one word table whose rows name
// each word's options (kernel/interpreter/command_words.h) and its handler.
// The handlers are declared in data_words.h and defined in their topics'
// source files; each reads its option values from the command_args record.
#pragma once

#include "kernel/interpreter/command_words.h"

namespace ril {

// The module's 79 words in the order they are compared, and the options'
// policy: a token that is no option of the word, a stray value, a malformed
// number, a missing required option and a failed check answer -3; a text
// option that ends the line without its value counts as not given.
extern const word_table data_table;

// The module's entry: -950 for every word not in the table.
int data_commands(const module_call &call);

}  // namespace ril
