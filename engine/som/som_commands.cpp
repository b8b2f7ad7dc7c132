// The map command module: training, classification, map tools, stepwise
// training, editing and imputation.
#include <cstring>

#include "som/som_modules.h"
#include "som/training/som_options.h"
#include "som/som_words.h"

namespace ril {

namespace {

// "som": the training alone.
int cmd_som(root_handle root, ret_buffer **reply)
{
    return run_somtr(root, reply);
}

struct som_word {
    const char *word;
    int (*handler)(root_handle root, ret_buffer **reply);
};

// The module's words in the order they are tested.
const som_word som_words[] = {
    {"somtr", somtr_word},
    {"somcl", somcl_word},
    {"smhsom", smhsom_word},
    {"somproj", somproj_word},
    {"calcumat", calcumat_word},
    {"somlayer", somlayer_word},
    {"somindex", somindex_word},
    {"somgrid", somgrid_word},
    {"somsprd", somsprd_word},
    {"somstep", somstep_word},
    {"somcont", somcont_word},
    {"impute", impute_word},
    {"edit", edit_word},
    {"som", cmd_som},
};

}  // namespace

int som_commands(const module_call &call)
{
    root_handle root = call.root;
    const char *word = call.word;
    ret_buffer **reply = call.reply;
    for (const som_word &w : som_words)
        if (std::strcmp(w.word, word) == 0)
            return w.handler(root, reply);
    return ERR_UNKNOWN_COMMAND;
}

}  // namespace ril
