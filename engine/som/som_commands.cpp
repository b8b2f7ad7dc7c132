// The map command module (chain slot 6): training, classification, map tools,
// stepwise training, editing and imputation. The words are compared in table
// order, whole and with case.
//
// Besides the training words, a word refuses with -3 a token that is no
// option of it, a missing value, a malformed number, a missing required
// option and a line with nothing after the word. The training words "somtr"
// and "som" read their line under the training policy (som_options.h).
#include <stdint.h>

#include "som/som_modules.h"
#include "som/som_words.h"
#include "som/training/som_options.h"

namespace ril {

namespace {

constexpr option_spec somcl_options[] = {
    opt_text("-s", required), opt_text("-w"), opt_text("-d", required),
    opt_number_text("-md"), opt_text("-cout", required), opt_flag("-top"),
};

constexpr option_spec smhsom_options[] = {
    opt_text("-s", required), opt_text("-d", required), opt_text("-dout", required),
    opt_text("-hits"), opt_int("-max", 50),
};

constexpr option_spec somproj_options[] = {
    opt_text("-s", required), opt_text("-w"), opt_text("-d", required),
    opt_text("-c", required), opt_text("-dout", required),
};

constexpr option_spec calcumat_options[] = {
    opt_text("-d", required), opt_text("-s", required), opt_text("-umat", required),
};

constexpr option_spec somlayer_options[] = {opt_text("-s", required), opt_text("-fout", required)};

constexpr option_spec somindex_options[] = {opt_text("-s", required), opt_text("-dout", required)};

// "-min" and "-max" are numbers, or with "-sca vec" fields.
constexpr option_spec somgrid_options[] = {
    opt_text("-s", required), opt_text("-min", required), opt_text("-max", required),
    opt_text("-dout"), opt_text("-fout"), opt_text("-d"),
    in_range(opt_int("-dim", 0), 0, INT32_MAX), opt_text("-sca", required),
};

constexpr option_spec somsprd_options[] = {
    opt_text("-s", required), opt_text("-w", required), opt_text("-c", required), opt_text("-cout", required),
};

// "somstep" and "somcont": "-stop" and the flags are read and change nothing.
constexpr option_spec step_options[] = {
    opt_text("-s", required), opt_int("-stop", 0), opt_flag("-wV"), opt_flag("-wI"), opt_flag("-wE"),
};

constexpr option_spec impute_options[] = {
    opt_text("-s", required), opt_text("-icout"), opt_text("-cliout"), opt_text("-ei"),
    opt_text("-eref"), opt_flag("-wV"), opt_flag("-clonly"), opt_flag("-class"),
};

constexpr option_spec edit_options[] = {
    opt_text("-s", required), opt_text("-edout"), opt_text("-eiout"), opt_text("-eref"),
    opt_flag("-wV"), opt_flag("-wI"), opt_flag("-wE"),
};

constexpr command_word som_words[] = {
    with_policy(operation_row("somtr", SOM_TRAIN_AND_CLASSIFY, som_training_options.items, cmd_somtr),
                training_policy),
    word_row("somcl", somcl_options, cmd_somcl),
    word_row("smhsom", smhsom_options, cmd_smhsom),
    word_row("somproj", somproj_options, cmd_somproj),
    word_row("calcumat", calcumat_options, cmd_calcumat),
    word_row("somlayer", somlayer_options, cmd_somlayer),
    word_row("somindex", somindex_options, cmd_somindex),
    word_row("somgrid", somgrid_options, cmd_somgrid),
    word_row("somsprd", somsprd_options, cmd_somsprd),
    word_row("somstep", step_options, cmd_somstep),
    word_row("somcont", step_options, cmd_somcont),
    word_row("impute", impute_options, cmd_impute),
    word_row("edit", edit_options, cmd_edit),
    with_policy(operation_row("som", SOM_TRAIN_ONLY, som_training_options.items, cmd_somtr), training_policy),
};

constexpr option_policy som_policy = [] {
    option_policy p;
    p.refuse_empty_line = true;
    return p;
}();

}  // namespace

constexpr word_table som_table = make_word_table("som", som_words, som_policy);

int som_commands(const module_call &call)
{
    return run_word_table(som_table, call);
}

}  // namespace ril
