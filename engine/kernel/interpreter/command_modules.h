// The executor's chain of command modules. A module compares the command word
// with its own words and answers ERR_UNKNOWN_COMMAND (-950) for any other
// word; the executor then offers the word to the next module.
//
// The kernel owns the chain's shape and its own modules (slots 1, 2, 3, 11,
// 20 and 21); the table that puts every module in its slot is made above
// all modules, by the engine's assembly, which installs it (engine_hooks.h).
#pragma once

#include <span>

#include "ril.h"

namespace ril {

// Everything one command line hands to the chain.
struct module_call {
    root_handle root;      // the "/sys" record: relative paths resolve from the current directory
    const char *word;      // the command word
    ret_buffer **reply;
    const char *args;      // the argument text after the word
    char **argv;           // $N arguments of the calling command file
    int argc;
};

// The kernel's own modules.
int executor_commands(const module_call &call);   // 1 runcmd, cmdlog, help
int namespace_commands(const module_call &call);  // 2
int file_commands(const module_call &call);       // 3 load, save, wrps
int host_commands(const module_call &call);       // 11 show, showfz, draw
int control_commands(const module_call &call);    // 20
int script_commands(const module_call &call);     // 21 a macro or command file of the word's name

// The word tables of the kernel's modules (command_words.h), for the checks
// that walk every command word.
struct word_table;
extern const word_table executor_table;
extern const word_table namespace_table;
extern const word_table file_table;
extern const word_table host_table;
extern const word_table control_table;

struct chain_slot {
    const char *module;
    int (*call)(const module_call &call);
};

constexpr int command_chain_length = 21;

// The modules in the order the executor tries them, as installed; empty
// before install_engine.
extern std::span<const chain_slot> command_chain;

// Offers the word to every slot in order while the answer is -950. A module
// that runs out of memory answers ERR_NO_MEMORY here, once for all modules.
int offer_to_chain(const module_call &call);

}  // namespace ril
