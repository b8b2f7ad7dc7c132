// The command modules of the executor's chain, in chain order. A module
// compares the command word with its own words and answers
// ERR_UNKNOWN_COMMAND (-950) for any other word; the executor then offers the
// word to the next module.
#pragma once

#include "ril.h"

namespace ril {

int executor_commands(root_handle root, const char *word, ret_buffer **reply,
                      const char *args);                                            // 1 runcmd, cmdlog, help
int namespace_commands(root_handle root, const char *word, ret_buffer **reply);     // 2
int file_commands(root_handle root, const char *word, ret_buffer **reply);          // 3 load, save, wrps
int graphics_commands(root_handle root, const char *word, ret_buffer **reply);      // 4
int fuzzy_commands(root_handle root, const char *word, ret_buffer **reply);         // 5
int som_commands(root_handle root, const char *word, ret_buffer **reply);           // 6
int data_commands(root_handle root, const char *word, ret_buffer **reply);          // 7
int image_commands(root_handle root, const char *word, ret_buffer **reply);         // 8
int method_commands(root_handle root, const char *word, ret_buffer **reply,
                    const char *args);                                              // 9
int empty_commands(root_handle root, const char *word, ret_buffer **reply);         // 10
int host_commands(root_handle root, const char *word, ret_buffer **reply,
                  const char *args);                                                // 11 show, showfz, draw
int text_commands(root_handle root, const char *word, ret_buffer **reply);          // 12
int sequence_commands(root_handle root, const char *word, ret_buffer **reply);      // 13
int missing_data_commands(root_handle root, const char *word, ret_buffer **reply);  // 14
int rule_commands(root_handle root, const char *word, ret_buffer **reply);          // 15
int image_analysis_commands(root_handle root, const char *word, ret_buffer **reply);// 16
int toolbox_commands(root_handle root, const char *word, ret_buffer **reply);       // 17
int matrix_commands(root_handle root, const char *word, ret_buffer **reply);        // 18
int remote_commands(root_handle root, const char *word, ret_buffer **reply);        // 19
int control_commands(root_handle root, const char *word, ret_buffer **reply,
                     const char *args, char **argv, int argc);                      // 20
int run_script(root_handle root, const char *word, ret_buffer **reply,
               const char *args);                                                   // 21 macro or command file

// Everything one command line hands to the chain.
struct module_call {
    root_handle root;      // the "/sys" record: relative paths resolve from the current directory
    const char *word;      // the command word
    ret_buffer **reply;
    const char *args;      // the argument text after the word
    char **argv;           // $N arguments of the calling command file
    int argc;
};

struct chain_slot {
    const char *module;
    int (*call)(const module_call &call);
};

constexpr int command_chain_length = 21;
extern const chain_slot command_chain[command_chain_length];

// Offers the word to every slot in order while the answer is -950.
int offer_to_chain(const module_call &call);

}  // namespace ril
