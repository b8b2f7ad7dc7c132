// The map command module: training, classification, map tools, stepwise
// training, editing and imputation.
#include <cstring>

#include "kernel/command_modules.h"
#include "som/som_options.h"

namespace ril {

namespace {

// "som": the training alone.
int cmd_som(root_handle root, ret_buffer **reply)
{
    return run_somtr(root, reply);
}

struct som_word {
    const char *word;
    int (*handler)(root_handle root, ret_buffer **reply);  // null: not built yet
};

// The module's words in the order they are tested. A word whose handler is
// not built yet is left to the next module of the chain.
const som_word som_words[] = {
    {"somtr", nullptr},
    {"somcl", nullptr},
    {"smhsom", nullptr},
    {"somproj", nullptr},
    {"calcumat", nullptr},
    {"somlayer", nullptr},
    {"somindex", nullptr},
    {"somgrid", nullptr},
    {"somsprd", nullptr},
    {"somstep", nullptr},
    {"somcont", nullptr},
    {"impute", nullptr},
    {"edit", nullptr},
    {"som", cmd_som},
};

}  // namespace

int som_commands(root_handle root, const char *word, ret_buffer **reply)
{
    for (const som_word &w : som_words)
        if (std::strcmp(w.word, word) == 0)
            return w.handler ? w.handler(root, reply) : ERR_UNKNOWN_COMMAND;
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
