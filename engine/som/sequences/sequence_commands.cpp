// The sequence and map-topology module (chain slot 13): its word table and
// the handlers of the statistics words, whose work lives in the survey floor.
//
// Options come in any order, each value in the next token. A token that is no
// option of the word, a missing value, a malformed number, a missing required
// option and a line with nothing after the word all give -3. "mdsomtr" reads
// its line under the training policy (som/training/som_options.h).
#include <stdexcept>

#include "som/mdsomtr/mdsomtr.h"
#include "som/sequences/sequence_words.h"
#include "som/som_modules.h"
#include "som/topology/topology_words.h"
#include "survey/sequence_statistics.h"

namespace ril {

int cmd_fldcovm(const module_call &call, const command_args &a)
{
    return cmd_fldcovm(call.root, a.text("-d"), a.text("-dout"), a.text("-md"));
}

int cmd_emnd(const module_call &call, const command_args &a)
{
    return cmd_emnd(call.root, a.text("-d"), a.text("-mf"), a.text("-covd"), a.text("-md"));
}

int cmd_time(const module_call &call, const command_args &a)
{
    return cmd_time(call.root, a.text("-fout"));
}

namespace {

constexpr option_spec clseq_options[] = {
    opt_text("-f", required), opt_text("-cout", required), opt_int("-len", 1), opt_float("-step", 0.0),
};

constexpr option_spec cutseq_options[] = {
    opt_text("-f", required), opt_text("-cout", required), opt_float("-step", 0.0),
};

constexpr option_spec somtcmp_options[] = {
    opt_text("-s", required), opt_text("-w", required), opt_text("-d", required),
    opt_text("-dout", required), opt_flag("-sort"),
};

// "-l" and "-nn" hold -1 until given, and -1 given counts as not given.
constexpr option_spec somcln_options[] = {
    opt_text("-s", required), opt_text("-w"), opt_text("-d", required),
    opt_text("-dout", required), opt_text("-d2out"), opt_int("-l", -1, required),
    opt_int("-nn", -1, required),
};

int check_somcln(const command_args &a)
{
    return a.integer("-l") == -1 || a.integer("-nn") == -1 ? ERR_BAD_PARAMETERS : 0;
}

constexpr option_spec grpumat_options[] = {
    opt_text("-s", required), opt_text("-w", required), opt_text("-c", required),
    opt_text("-fout", required), opt_flag("-in"),
};

constexpr option_spec somcoord_options[] = {
    opt_text("-s", required), opt_text("-w"), opt_text("-d", required),
    opt_text("-c", required), opt_int("-l", 1), opt_text("-dout", required),
};

constexpr option_spec fldcovm_options[] = {
    opt_text("-d", required), opt_text("-dout", required), opt_text("-md"),
};

constexpr option_spec emnd_options[] = {
    opt_text("-d", required), opt_text("-covd", required), opt_text("-mf", required), opt_text("-md"),
};

constexpr option_spec time_options[] = {opt_text("-fout", required)};

constexpr command_word sequence_words[] = {
    word_row("clseq", clseq_options, cmd_clseq),
    word_row("cutseq", cutseq_options, cmd_cutseq),
    word_row("somtcmp", somtcmp_options, cmd_somtcmp),
    word_row("somcln", somcln_options, cmd_somcln, check_somcln),
    word_row("grpumat", grpumat_options, cmd_grpumat),
    word_row("somcoord", somcoord_options, cmd_somcoord),
    word_row("fldcovm", fldcovm_options, cmd_fldcovm),
    word_row("emnd", emnd_options, cmd_emnd),
    word_row("time", time_options, cmd_time),
    with_policy(word_row("mdsomtr", mdsomtr_training_options.items, cmd_mdsomtr), training_policy),
};

constexpr option_policy sequence_policy = [] {
    option_policy p;
    p.refuse_empty_line = true;
    return p;
}();

}  // namespace

constexpr word_table sequence_table = make_word_table("sequence", sequence_words, sequence_policy);

int sequence_commands(const module_call &call)
{
    // A size no vector can hold is memory that runs out as well.
    try {
        return run_word_table(sequence_table, call);
    } catch (const std::length_error &) {
        return ERR_NO_MEMORY;
    }
}

}  // namespace ril
